#pragma once
#include <CLI/CLI.hpp>

#include <functional>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Exit status of every `velora` command.
enum CliExit { ExitDone = 0, ExitUsage = 1, ExitBadInput = 2, ExitSimulationFailed = 3 };

// A failure a command reports by throwing: the exit status and one sentence (UTF-8) that follows
// "velora COMMAND: ". Readers' FileError and ArchiveError may be thrown through as they are.
class CliFailure : public std::runtime_error {
public:
    CliFailure(int status, const std::string& message) : std::runtime_error(message), m_nStatus(status) {}
    int status() const { return m_nStatus; }

private:
    int m_nStatus;
};

// What a command does once its arguments are parsed; returns the exit status.
using CliAction = std::function<int(std::ostream& out, std::ostream& err)>;

// One command of the `velora` tool.
struct CliCommand {
    const char* name;
    const char* description; // one line for the help
    const char* misuse;      // the sentence for missing or surplus arguments ("give one project ...")
    // Adds the command's arguments to `command` and returns its action, bound to their values.
    CliAction (*define)(CLI::App& command);
};

// Commands register themselves from their own source file:
//   const CliRegistration reg{{"inspect", "Describe a file", "give one ... file", &defineInspect}};
struct CliRegistration {
    explicit CliRegistration(CliCommand command);
};

const std::vector<CliCommand>& cliCommands();
// Runs `velora ARGS...` in-process (ARGS without the program name).
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// A text argument that goes into the model (a network name): given in the terminal's UTF-8, held
// in the model's code page. Every such argument is declared here, so the conversion happens once.
CLI::Option* addModelTextOption(CLI::App& command, const std::string& names,
                                std::optional<std::string>& value, const std::string& description);
// An option that takes one of `choices`; any other value is wrong usage with `problem` followed by
// the value given in quotes.
CLI::Option* addChoiceOption(CLI::App& command, const std::string& names, std::string& value,
                             std::vector<std::string> choices, const std::string& problem,
                             const std::string& description);

// Refuses "-" for an option that writes a binary file (a project or results file), which does not
// belong on standard output.
const CLI::Validator& binaryFileName();

// Writes the text output of a command: to standard output when `path` is "-", otherwise safely
// into the file and then `report` (a line such as "wrote FILE") on `out`.
void writeTextOutput(const std::string& path, std::string_view bytes, std::ostream& out,
                     const std::string& report);

// Loads the program's texts in English unless a language was chosen, for the messages that come
// from the string database.
void useProgramTexts();
