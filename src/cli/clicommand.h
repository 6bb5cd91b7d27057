#pragma once
#include <initializer_list>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

// One command of the `velora` tool. `run` gets the arguments after the command name and returns
// the exit status: 0 done, 1 wrong usage, 2 unreadable or invalid input file, 3 simulation failed.
struct CliCommand {
    const char* name;
    const char* usage; // one line, after "velora "
    int (*run)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

enum CliExit { ExitDone = 0, ExitUsage = 1, ExitBadInput = 2, ExitSimulationFailed = 3 };

// Commands register themselves from their own source file:
//   static const CliRegistration reg{{"inspect", "inspect FILE [--json]", &runInspect}};
struct CliRegistration {
    explicit CliRegistration(CliCommand command);
};

const std::vector<CliCommand>& cliCommands();
// Runs `velora ARGS...` in-process (ARGS without the program name).
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The arguments of one command: positional ones in order, "--name value" options and "--flag"s.
struct CliArguments {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options; // "--output" -> its value
    std::vector<std::string> flags;
    std::string error; // one sentence when the arguments do not fit; empty otherwise

    // The value of an option, or nullptr when it was not given.
    const std::string* option(const std::string& name) const;
    bool hasFlag(const std::string& name) const;
};

// Splits arguments against the options a command knows: `valueOptions` take the next argument as
// their value, `flagOptions` stand alone. An unknown option, a missing value or an option given
// twice sets `error`.
CliArguments parseCliArguments(const std::vector<std::string>& args, std::initializer_list<const char*> valueOptions,
                               std::initializer_list<const char*> flagOptions = {});
