#pragma once
#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>

// A failed command as it is reported: the exit status, one sentence (UTF-8) and, for a file error,
// the file as the message names it and, for a file that does not hold what it should, the place in it.
struct CliFailureReport {
    int status;
    std::string message;
    std::string file;
    std::optional<std::size_t> offset;
    std::string field;
};

// "velora COMMAND: message" on `err` (control characters shown visibly) and, for a command run with
// --json, the same as an object on `out`: {"status":2,"message":"...","file":...,"offset":...,"field":...}.
// `command` is nullptr for the tool itself.
void reportFailure(const char* command, const CliFailureReport& failure, bool json, std::ostream& out,
                   std::ostream& err);
