/*
 * Builds the planning report of one network and writes it as a PDF. The run function loads the
 * project first, then the optional results and DI-file, each read against the chosen network. It
 * sets the language, gathers the facts, builds the report from all of these and hands it to the
 * PDF writer. Failures along the way become exceptions that carry an exit code, and the success
 * line is printed last.
 */
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>

#include "analysis/difile.h"
#include "cli/clicommand.h"
#include "cli/planinput.h"
#include "cli/projectinput.h"
#include "display/planningreport.h"
#include "engine/simulationinputs.h"
#include "model/codepage.h"
#include "model/network.h"
#include "model/veloradoc.h"
#include "report/reportfile.h"
#include "results/resultsfile.h"
#include "strings/localizedstring.h"

namespace {

struct ReportOptions {
    std::string project;
    std::optional<std::string> network; // model text
    std::optional<std::string> results;
    // Counted from 1 as the user types it; it has no value when the option is absent, which
    // differs from asking for row 1.
    std::optional<int> row;
    std::optional<std::string> di;
    std::optional<std::string> offlineMap;
    // Stays empty when --language is not given, and the run function then uses the program's own
    // texts.
    std::string language;
    std::string planner;
    bool alternatives = false;
    std::string output;
};

std::string fileName(const std::string& path)
{
    // Keeps the last part of the path, so "plans/north/town.rfp" appears as "town.rfp" and the
    // report does not show the folders.
    return std::filesystem::path(path).filename().string();
}

int runReport(const ReportOptions& o, std::ostream& out, std::ostream&)
{
    // Checked before any file is read, because a row number has no meaning without a table to
    // count in.
    if (o.row && !o.results)
        throw CliFailure(ExitUsage, "--row needs --results");
    CVeloraDoc doc;
    const CNetwork& network = openProjectNetwork(o.project, o.network, doc);
    std::optional<LoadedResults> loaded;
    if (o.results)
        loaded = readNetworkResults(*o.results, network, o.row);
    // Declared outside the block because the ReportDI made further down is built from it; it
    // lives, like loaded, until the report has been written.
    std::string diText;
    if (o.di) {
        // The model's links and routes are set against the file's: the engine has to judge the network.
        requirePlannableNetwork(o.project, network, "a comparison with " + *o.di);
        diText = readNetworkDIFile(*o.di, network);
    }
    // The language has to be set before the report is built, so that texts loaded while building
    // come in the language asked for.
    if (o.language.empty())
        useProgramTexts();
    else
        SetLanguage(o.language);

    CPlanningReport::Facts facts;
    facts.projectFile = fileName(o.project);
    facts.date = reportDateToday();
    facts.planner = o.planner;
    std::optional<ReportResults> results;
    // Turns the user's row into an index from 0: --row 3 gives 2, and no --row gives 1 - 1 = 0,
    // the first result. The row must be at least 1 here, since the cast to an unsigned type would
    // turn -1 into a huge index.
    if (loaded)
        results.emplace(ReportResults{loaded->table, loaded->rankVector,
                                      static_cast<arma::uword>(o.row.value_or(1) - 1), fileName(*o.results)});
    std::optional<ReportDI> di;
    if (o.di)
        di.emplace(ReportDI{diText, fileName(*o.di)});
    CPlanningReport report;
    try {
        report = BuildPlanningReport(network, facts, results, di);
    } catch (const std::invalid_argument& e) {
        throw CliFailure(ExitBadInput, *o.results + ": " + e.what());
    }
    // Set on the finished report, and it has to happen before the file is written to have an
    // effect on the map.
    report.showAlternatives = o.alternatives;

    // The writer reports failure through its return value: an empty string means success, and
    // other text becomes the message of the failure. An absent offline map is passed as an empty
    // path.
    if (const std::string error = writePlanningReportFile(o.output, report, o.offlineMap.value_or(""));
        !error.empty())
        throw CliFailure(ExitBadInput, error);
    out << "wrote " << o.output << '\n';
    return ExitDone;
}

CliDefinition defineReport()
{
    // The options store addresses of fields in this object, so it is shared with the lambda and
    // not a local variable.
    auto o = std::make_shared<ReportOptions>();
    std::vector<CliOption> options{
        projectArgument(&o->project),
        networkOption(&o->network, "The network to report on (the current one by default)"),
        {.names = "--results",
         .kind = CliKind::File,
         .description = "Results of the network's run (.rfr), to report its ranked results",
         .target = &o->results,
         .valueName = "RESULTS.rfr"},
        {.names = "--row",
         .kind = CliKind::Number,
         .description = "The result to describe in detail, counted from 1 (1 by default)",
         .target = &o->row,
         .problem = "--row takes a result number from 1, not"},
        {.names = "--di",
         .kind = CliKind::File,
         .description = "A DI-file of the running network, to compare the plan with",
         .target = &o->di,
         .valueName = "DIFILE.csv"},
        {.names = "--offline-map",
         .kind = CliKind::File,
         .description =
             "An offline map (MBTiles, PNG or JPEG tiles) to draw the map on instead of the tile cache",
         .target = &o->offlineMap,
         .valueName = "FILE.mbtiles",
         .binary = true},
        {.names = "--language",
         .kind = CliKind::Choice,
         .description = "The language of the report (English by default)",
         .target = &o->language,
         .choices = {"deu", "eng", "fra"},
         .problem = "--language takes deu, eng or fra, not"},
        {.names = "--planner",
         .kind = CliKind::Text,
         .description = "Who made the plan, for the PDF's author",
         .target = &o->planner,
         .valueName = "NAME"},
        {.names = "--alternatives",
         .kind = CliKind::Flag,
         .description = "Draw the good links the result leaves unused on the map, too",
         .target = &o->alternatives},
        {.names = "-o,--output",
         .kind = CliKind::File,
         .description = "The PDF to write",
         .target = &o->output,
         .required = true,
         .valueName = "PLAN.pdf",
         .binary = true},
    };
    return {options, [o](std::ostream& out, std::ostream& err) { return runReport(*o, out, err); }};
}

const CliRegistration reg{{"report", "Write the planning report of a network as PDF",
                           "give one project file (.rfp)", &defineReport}};

} // namespace
