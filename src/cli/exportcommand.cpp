/*
 * Gives the export commands their shared arguments and their common path: open the source, format
 * its scene, write the text. A command made by defineExportCommand differs only in its help text,
 * format function and encoding.
 */
#include "cli/exportcommand.h"

#include <memory>
#include <ostream>

#include "exchange/exportsource.h"

// The options keep pointers into o, so o must outlive them and must not move.
std::vector<CliOption> exportOptions(ExportOptions& o, const std::string& outputHelp)
{
    return {
        {.names = "FILE",
         .kind = CliKind::File,
         .description = "A project (.rfp) or results file (.rfr)",
         .target = &o.file,
         .required = true},
        {.names = "-n,--network",
         .kind = CliKind::ModelText,
         .description =
             "The network of a project (the current one by default), or the one a results file holds",
         .target = &o.network},
        {.names = "--row",
         .kind = CliKind::Number,
         .description = "The result of a results file to export, from 1 (the best, the default)",
         .target = &o.row,
         .problem = "--row needs a result number from 1 on, not"},
        {.names = "-o,--output",
         .kind = CliKind::File,
         .description = outputHelp + "; - for standard output",
         .target = &o.output,
         .required = true},
    };
}

// Users count results from 1 and the source from 0, so --row 1 becomes 0. An absent row or network
// is passed on as absent.
CExportSource openExportSource(const ExportOptions& o)
{
    return CExportSource(o.file, o.network ? &*o.network : nullptr,
                         o.row ? std::optional<int>(*o.row - 1) : std::nullopt);
}

int runExport(const ExportOptions& o, std::ostream& out,
              const std::function<std::string(const ExportScene&)>& format, TextEncoding encoding)
{
    const CExportSource source = openExportSource(o);
    writeTextOutput(o.output, format(source.scene()), out, "wrote " + o.output, encoding);
    return ExitDone;
}

CliDefinition defineExportCommand(const std::string& outputHelp,
                                  std::string (*format)(const ExportScene& scene), TextEncoding encoding)
{
    // The returned function shares ownership, so the fields that parsing fills still exist when it
    // runs.
    auto o = std::make_shared<ExportOptions>();
    return {exportOptions(*o, outputHelp), [o, format, encoding](std::ostream& out, std::ostream&) {
                return runExport(*o, out, format, encoding);
            }};
}
