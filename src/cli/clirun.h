#pragma once
#include <iosfwd>
#include <string>
#include <vector>

// Runs `velora ARGS...` in-process (ARGS without the program name) and returns its exit status.
// The only place that parses arguments: every registered command's options become the parser's.
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
