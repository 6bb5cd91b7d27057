#pragma once
#include <iosfwd>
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
