#pragma once
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/clicommand.h"

class CExportSource;
struct ExportScene;

inline constexpr const char* kExportMisuse = "give one project or results file and --output OUT";

// The arguments the export commands share: `FILE.rfp|FILE.rfr [--network NAME] [--row N] --output OUT`.
struct ExportOptions {
    std::string file;
    std::optional<std::string> network; // model text
    std::optional<int> row;             // as given: the best result is 1
    std::string output;                 // "-" for standard output
};

// The shared arguments, in the order the help lists them; `outputHelp` says what --output receives.
std::vector<CliOption> exportOptions(ExportOptions& o, const std::string& outputHelp);

// The chosen network or result of the file. Throws what CExportSource throws.
CExportSource openExportSource(const ExportOptions& o);

// Opens the file, builds the scene of the chosen network or result, has `format` turn it into the
// bytes of the output and writes them. Returns the exit status; failures are thrown.
int runExport(const ExportOptions& o, std::ostream& out,
              const std::function<std::string(const ExportScene&)>& format,
              TextEncoding encoding = TextEncoding::Utf8);

// A whole export command: the shared arguments and one format.
CliDefinition defineExportCommand(const std::string& outputHelp,
                                  std::string (*format)(const ExportScene& scene),
                                  TextEncoding encoding = TextEncoding::Utf8);
