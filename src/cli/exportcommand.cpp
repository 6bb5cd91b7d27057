#include "cli/exportcommand.h"

#include <optional>
#include <ostream>

#include "cli/clicommand.h"
#include "exchange/exportsource.h"
#include "exchange/nodecells.h"
#include "model/archive.h"
#include "model/codepage.h"
#include "model/safefile.h"

int runExportCommand(const char* command, const std::vector<std::string>& args, std::ostream& out,
                     std::ostream& err, std::string (*format)(const ExportScene& scene))
{
    const CliArguments parsed = parseCliArguments(args, {"--output", "--network", "--row"});
    const std::string* output = parsed.option("--output");
    std::optional<int> row;
    std::string problem = parsed.error;
    if (problem.empty() && (parsed.positional.size() != 1 || !output))
        problem = "give one project or results file and --output OUT";
    if (const std::string* text = parsed.option("--row"); problem.empty() && text) {
        row = parseIntegerCell(*text);
        if (!row || *row < 1)
            problem = "--row needs a result number from 1 on, not \"" + *text + "\"";
        else
            row = *row - 1;
    }
    if (!problem.empty()) {
        err << "velora " << command << ": " << problem << '\n';
        return ExitUsage;
    }
    try {
        // Network names on the command line are UTF-8; the model keeps Windows-1252.
        std::optional<std::string> network;
        if (const std::string* name = parsed.option("--network"))
            network = utf8ToCp1252(*name);
        const CExportSource source(parsed.positional[0], network ? &*network : nullptr, row);
        writeFileSafely(*output, format(source.scene()));
        out << "wrote " << *output << '\n';
        return ExitDone;
    } catch (const FileError& e) {
        err << "velora " << command << ": " << e.what() << '\n';
    } catch (const ArchiveError& e) {
        err << "velora " << command << ": " << e.what() << '\n';
    } catch (const std::exception& e) {
        // ExportError and the matrix library's complaints about a results table
        err << "velora " << command << ": " << cp1252ToUtf8(e.what()) << '\n';
    }
    return ExitBadInput;
}
