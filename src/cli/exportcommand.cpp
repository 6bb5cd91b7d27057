#include "cli/exportcommand.h"

#include <ostream>

#include "exchange/exportsource.h"
#include "exchange/nodecells.h"

std::shared_ptr<ExportOptions> addExportOptions(CLI::App& command, const std::string& outputHelp)
{
    auto o = std::make_shared<ExportOptions>();
    command.add_option("FILE", o->file, "A project (.rfp) or results file (.rfr)")->required();
    addModelTextOption(
        command, "-n,--network", o->network,
        "The network of a project (the current one by default), or the one a results file holds");
    const CLI::Validator resultNumber(
        [](std::string& text) {
            const std::optional<int> row = parseIntegerCell(text);
            return row && *row >= 1 ? std::string()
                                    : "--row needs a result number from 1 on, not \"" + text + "\"";
        },
        "");
    command
        .add_option_function<std::string>(
            "--row", [o](const std::string& text) { o->row = *parseIntegerCell(text) - 1; },
            "The result of a results file to export, from 1 (the best, the default)")
        ->check(resultNumber)
        ->type_name("N");
    command.add_option("-o,--output", o->output, outputHelp + "; - for standard output")
        ->type_name("FILE")
        ->required();
    return o;
}

int runExport(const ExportOptions& o, std::ostream& out,
              const std::function<std::string(const ExportScene&)>& format)
{
    const CExportSource source(o.file, o.network ? &*o.network : nullptr, o.row);
    writeTextOutput(o.output, format(source.scene()), out, "wrote " + o.output);
    return ExitDone;
}

CliAction defineExportCommand(CLI::App& command, const std::string& outputHelp,
                              std::string (*format)(const ExportScene& scene))
{
    std::shared_ptr<const ExportOptions> o = addExportOptions(command, outputHelp);
    return [o, format](std::ostream& out, std::ostream&) { return runExport(*o, out, format); };
}
