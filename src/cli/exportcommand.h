#pragma once
#include <iosfwd>
#include <string>
#include <vector>

struct ExportScene;

// The common part of the export commands: `FILE.rfp|FILE.rfr [--network NAME] [--row N] --output OUT`.
// Opens the file, builds the scene of the chosen network or result (N counts from 1, the best),
// has `format` turn it into the bytes of the output and saves them safely. Returns the exit status.
int runExportCommand(const char* command, const std::vector<std::string>& args, std::ostream& out,
                     std::ostream& err, std::string (*format)(const ExportScene& scene));

