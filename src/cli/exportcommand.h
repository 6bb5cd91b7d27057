#pragma once
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "cli/clicommand.h"

struct ExportScene;

inline constexpr const char* kExportMisuse = "give one project or results file and --output OUT";

// The arguments the export commands share: `FILE.rfp|FILE.rfr [--network NAME] [--row N] --output OUT`.
struct ExportOptions {
    std::string file;
    std::optional<std::string> network; // model text
    std::optional<int> row;             // 0-based: the best result is row 0
    std::string output;                 // "-" for standard output
};

// Adds the shared arguments to `command`; `outputHelp` says what --output receives.
std::shared_ptr<ExportOptions> addExportOptions(CLI::App& command, const std::string& outputHelp);

// Opens the file, builds the scene of the chosen network or result, has `format` turn it into the
// bytes of the output and writes them. Returns the exit status; failures are thrown.
int runExport(const ExportOptions& o, std::ostream& out,
              const std::function<std::string(const ExportScene&)>& format);

// A whole export command: the shared arguments and one format.
CliAction defineExportCommand(CLI::App& command, const std::string& outputHelp,
                              std::string (*format)(const ExportScene& scene));
