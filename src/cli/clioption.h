#pragma once
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// What an argument of a CLI command takes, which decides how it is parsed and shown in the help.
enum class CliKind {
    Flag,      // no value; sets a bool
    Text,      // any text; the help shows the value it starts with, if any
    File,      // a file name; "-" stands for standard output unless `binary`
    Number,    // a whole number from `minimum` to `maximum`
    Choice,    // one of `choices`
    ModelText, // text that goes into the model (a network name): converted from UTF-8 to its code page
};

// Where a parsed argument goes: a bool for a flag, a number for a number, a string otherwise
// (optional when the argument may be left out and the command must know).
using CliTarget = std::variant<bool*, std::string*, std::optional<std::string>*, std::optional<int>*>;

// One argument of a CLI command, as data: commands list theirs and the parser is built from the list,
// so that the argument library is compiled in one source only.
struct CliOption {
    // "-o,--output" for an option, "PROJECT" for a positional argument
    std::string names;
    CliKind kind;
    std::string description;
    CliTarget target;
    bool required = false;
    // The help's name of the value; FILE, NAME, N or the list of choices when not given.
    std::string valueName = {};
    // Choice: the values taken.
    std::vector<std::string> choices = {};
    // Choice, Number: the sentence for a wrong value, which is quoted after it.
    std::string problem = {};
    // Number: the range taken.
    int minimum = 1;
    int maximum = std::numeric_limits<int>::max();
    // File: a binary file (a project or results file), which does not belong on standard output.
    bool binary = false;
    // File: an input that the command's output may replace, as a project updated in place. Every
    // other input is refused as the output ("--output" in the names), which would destroy it.
    bool updatedInPlace = false;
};

// The project file a command reads, its first argument.
inline CliOption projectArgument(std::string* target)
{
    return {.names = "PROJECT",
            .kind = CliKind::File,
            .description = "The project (.rfp)",
            .target = target,
            .required = true};
}

// The DI-file of the running network that a command sets against the plan, its second argument.
inline CliOption diFileArgument(std::string* target)
{
    return {.names = "DIFILE",
            .kind = CliKind::File,
            .description = "The DI-file of the running network (.csv)",
            .target = target,
            .required = true};
}

// The network of the project a command works on; `description` says what the command does with it.
inline CliOption networkOption(std::optional<std::string>* target, std::string description)
{
    return {.names = "-n,--network",
            .kind = CliKind::ModelText,
            .description = std::move(description),
            .target = target};
}
