#pragma once
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/clioption.h"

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

// A command's arguments and what it does with them: the action is bound to the options' targets.
struct CliDefinition {
    std::vector<CliOption> options;
    CliAction action;
};

// One command of the `velora` tool.
struct CliCommand {
    const char* name;
    const char* description; // one line for the help
    const char* misuse;      // the sentence for missing or surplus arguments ("give one project ...")
    // The command's arguments, in the order the help lists them, and its action.
    CliDefinition (*define)();
};

// A command is one source, cmd_NAME.cpp, listed in src/CMakeLists.txt. It holds a struct of the
// values its options fill, a define function that lists the options (cli/clioption.h) and binds the
// action to those values, and its registration:
//   CliDefinition defineInspect()
//   {
//       auto o = std::make_shared<InspectOptions>();
//       std::vector<CliOption> options{
//           {.names = "FILE", .kind = CliKind::File, .description = "A project", .target = &o->path,
//            .required = true},
//           {.names = "--json", .kind = CliKind::Flag, .description = "As JSON", .target = &o->json},
//       };
//       return {options, [o](std::ostream& out, std::ostream& err) { return runInspect(*o, out, err); }};
//   }
//   const CliRegistration reg{{"inspect", "Describe a file", "give one ... file", &defineInspect}};
struct CliRegistration {
    explicit CliRegistration(CliCommand command);
};

const std::vector<CliCommand>& cliCommands();

// How the text a command writes is encoded in a file. Standard output always gets UTF-8 without a
// byte order mark, which is what pipes and terminals take.
enum class TextEncoding { Utf8, Utf8WithMark, Cp1252 };

// Writes the text output of a command: to standard output when `path` is "-", otherwise safely
// into the file and then `report` (a line such as "wrote FILE") on `out`.
void writeTextOutput(const std::string& path, std::string_view bytes, std::ostream& out,
                     const std::string& report, TextEncoding encoding = TextEncoding::Utf8);

// Loads the program's texts in English unless a language was chosen, for the messages that come
// from the string database.
void useProgramTexts();
