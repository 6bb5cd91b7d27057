// velora compare: a DI-file of the running network set against the plan, link by link and device
// by device.
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>

#include "analysis/comparison.h"
#include "analysis/freshplan.h"
#include "analysis/modelmetrics.h"
#include "cli/clicommand.h"
#include "cli/planinput.h"
#include "cli/projectinput.h"
#include "common/figuretext.h"
#include "exchange/jsonwriter.h"
#include "model/codepage.h"
#include "model/fieldchecks.h"
#include "model/network.h"
#include "model/veloradoc.h"
#include "model/visibletext.h"
#include "results/resultsfile.h"

namespace {

// Filled by the parser through the pointers in defineCompare's option list. An optional that stays
// empty means that the argument was not given, which runCompare treats as a choice of its own.
struct CompareOptions {
    std::string project;
    std::string diFile;
    std::optional<std::string> network;
    std::optional<std::string> results;
    // Counts from 1 as the user does; the option's default minimum of 1 refuses 0 and negative
    // numbers.
    std::optional<int> row;
    std::optional<std::string> calibration;
    bool json = false;
};

// The plan's routes and where they come from.
struct PlannedSide {
    // Holds one entry per node when a simulation found no result, so that the comparison still has
    // a route to look at for each node.
    std::vector<NodeRoute> routes;
    // A phrase that completes "routes against ..." in the summary; the JSON does not carry it.
    std::string source;
};

// To be called only when --results was given, since o.results is dereferenced unchecked.
PlannedSide routesOfResultsFile(const CompareOptions& o, const CNetwork& network)
{
    const LoadedResults loaded = readNetworkResults(*o.results, network, o.row);
    // The table counts rows from 0: --row 3 reads row 2 and is reported as "row 3" again. The
    // subtraction cannot wrap below zero, because the parser takes no number under 1. Without
    // --row the best row comes from the file's rank vector, also counted from 0.
    const arma::uword row = o.row ? static_cast<arma::uword>(*o.row - 1) : bestResultRow(loaded.rankVector);
    return {plannedRoutesOfRow(loaded.table, row), "row " + std::to_string(row + 1) + " of " + *o.results};
}

// The best result of a run of the network on the channel model of the comparison. A network the
// run cannot realise has no planned routes.
PlannedSide routesOfSimulation(CNetwork& network, const std::optional<ChannelParameters>& channel)
{
    // Two outcomes are kept apart: an exception means that the run failed and ends the command,
    // while an empty optional means that it ran but found nothing, which is still a valid
    // comparison.
    std::optional<std::vector<NodeRoute>> routes;
    try {
        // A plain runtime_error that got through to runAction would be reported as bad input with
        // status 2. It is turned into a simulation failure here, which gives status 3.
        routes = routesOfFreshRun(network, channel);
    } catch (const std::runtime_error& e) {
        // The name is held in the model's code page and runAction passes a CliFailure's message on
        // unchanged, so it has to be converted to UTF-8 at this point.
        throw CliFailure(ExitSimulationFailed, "the simulation of network \"" + cp1252ToUtf8(network.name())
                                                   + "\" failed: " + e.what());
    }
    if (!routes)
        return {std::vector<NodeRoute>(static_cast<std::size_t>(network.nodeCount())),
                "a simulation, which found no result"};
    return {std::move(*routes), "the best result of a simulation"};
}

// Writes only the value, so the caller must have written the key just before. Negative stands for
// "none" and becomes null, while 0 is a real index and stays a number.
void indexOrNull(JsonWriter& json, int index)
{
    if (index < 0)
        json.null();
    else
        json.value(index);
}

// Writes one object on the standard output. Each beginObject and beginArray needs its matching end
// in reverse order, so a new field has to go inside the right pair.
void writeJson(std::ostream& out, const std::string& file, const CNetwork& network, const DIMeasurements& di,
               const LinkComparison& links, const RouteComparison& routes, bool calibrated)
{
    const auto nameOf = [&](int node) { return network.node(node)->name(); };
    JsonWriter json(out);
    json.beginObject();
    // The path comes from the command line as UTF-8 and takes utf8Value, unlike the network and
    // node names, which are in the model's code page and take value.
    json.key("file").utf8Value(file);
    json.key("network").value(network.name());
    json.key("calibrated").value(calibrated);
    json.key("devicesMatched").value(di.devicesMatched());
    json.key("unknownSerials").beginArray();
    for (std::int32_t serial : di.unknownSerials)
        json.value(serialNumberFieldValue(serial));
    json.endArray();
    json.key("links").beginObject();
    json.key("reported").value(links.reported());
    json.key("bothUsable").value(links.bothUsable);
    json.key("onlyPredicted").value(links.onlyPredicted);
    json.key("onlyMeasured").value(links.onlyMeasured);
    json.key("medianAbsLog2Ratio").value(links.medianAbsLog2Ratio);
    json.key("p90AbsLog2Ratio").value(links.p90AbsLog2Ratio);
    json.key("agreement").value(links.agreement());
    json.key("items").beginArray();
    for (const LinkComparisonItem& item : links.items) {
        json.beginObject();
        json.key("from").value(item.from);
        json.key("to").value(item.to);
        json.key("fromName").value(nameOf(item.from));
        json.key("toName").value(nameOf(item.to));
        json.key("predicted").value(item.predicted);
        json.key("measured").value(item.measured);
        json.endObject();
    }
    json.endArray();
    json.endObject();
    json.key("routes").beginObject();
    json.key("compared").value(routes.compared);
    json.key("sameParent").value(routes.sameParent);
    json.key("sameHops").value(routes.sameHops);
    json.key("nodes").beginArray();
    // Only the entries of routes.differing are listed; devices that agree show up in the counts
    // above alone.
    for (const RouteComparisonItem& item : routes.differing) {
        json.beginObject();
        json.key("node").value(item.node);
        json.key("name").value(nameOf(item.node));
        json.key("plannedParent");
        indexOrNull(json, item.planned.parent);
        json.key("realParent");
        indexOrNull(json, item.real.parent);
        json.key("plannedHops");
        indexOrNull(json, item.planned.hops);
        json.key("realHops");
        indexOrNull(json, item.real.hops);
        json.endObject();
    }
    json.endArray();
    json.endObject();
    json.endObject();
    out << '\n';
}

// Parent and hop count are tested separately, as either may be missing. Parent 4 with 2 hops gives
// "parent 4, 2 hops", a hop count of 1 gives "1 hop", and two negative values give "no parent, no
// route".
std::string routeText(const NodeRoute& route)
{
    return (route.parent < 0 ? std::string("no parent") : "parent " + std::to_string(route.parent)) + ", "
           + (route.hops < 0 ? std::string("no route")
                             : std::to_string(route.hops) + (route.hops == 1 ? " hop" : " hops"));
}

void writeSummary(std::ostream& out, const CNetwork& network, const DIMeasurements& di,
                  const LinkComparison& links, const RouteComparison& routes, const PlannedSide& planned,
                  bool calibrated)
{
    out << "network \"" << visibleModelText(network.name()) << "\" ("
        << (calibrated ? "calibrated" : "nominal") << " channel model): " << di.devicesMatched()
        << " devices matched, " << di.unknownSerials.size() << " unknown serial numbers\n";
    // The percentage is the agreement fraction times 100, and links.pairsKnown tells how many
    // pairs it refers to, a number that the JSON leaves out.
    out << "links: " << links.reported() << " reported, " << links.bothUsable << " usable in the plan too, "
        << links.onlyMeasured << " only reported, " << links.onlyPredicted << " only predicted; "
        << "|log2(predicted/measured)| median " << figureText(links.medianAbsLog2Ratio, 3)
        << ", 90th percentile " << figureText(links.p90AbsLog2Ratio, 3) << "; "
        << figureText(100 * links.agreement(), 1) << " % of " << links.pairsKnown << " pairs agree\n";
    // The source may contain the results file's name as typed, so it goes through visibleText;
    // names from the model go through visibleModelText.
    out << "routes against " << visibleText(planned.source) << ": " << routes.compared << " devices, "
        << routes.sameParent << " with the same parent, " << routes.sameHops << " with the same hop count\n";
    for (const RouteComparisonItem& item : routes.differing)
        out << "  node " << item.node << " \"" << visibleModelText(network.node(item.node)->name())
            << "\": planned " << routeText(item.planned) << "; real " << routeText(item.real) << '\n';
}

int runCompare(const CompareOptions& o, std::ostream& out, std::ostream& err)
{
    // The parser checks each option by itself and cannot see that one depends on another. Testing
    // this before any file is opened reports the mistake as wrong usage, whatever state the files
    // are in.
    if (o.row && !o.results)
        throw CliFailure(ExitUsage, "--row needs --results: it names a row of a results file");
    CVeloraDoc doc;
    CNetwork& network = openProjectNetwork(o.project, o.network, doc);
    requirePlannableNetwork(o.project, network, "a comparison with the running network");
    // Needs the opened network, so it cannot move further up. An empty result means the nominal
    // channel, and whether it is empty also decides if the output says "calibrated" or "nominal".
    const std::optional<ChannelParameters> channel = readCalibrationOption(o.calibration, o.project, network);
    // Gets err for its messages, which keeps the standard output to the comparison alone.
    const DIMeasurements di = readNetworkReports(o.diFile, network, err);
    useProgramTexts();
    // The links are predicted on the same channel model that a fresh simulation gets below, so
    // both halves of the comparison rest on one model. With --results the calibration affects the
    // links only, because the routes are read from the file.
    const LinkComparison links = compareLinks(
        di, modelLinkMetrics(network, channel.value_or(nominalChannelParameters(network.frequencyBand()))));
    // A simulation is run only when no results file is given.
    const PlannedSide planned =
        o.results ? routesOfResultsFile(o, network) : routesOfSimulation(network, channel);
    const RouteComparison routes = compareRoutes(di, planned.routes);
    if (o.json)
        writeJson(out, o.project, network, di, links, routes, channel.has_value());
    else
        writeSummary(out, network, di, links, routes, planned, channel.has_value());
    // Differences between plan and network are a result and not a failure, so the status is the
    // same however many are found.
    return ExitDone;
}

CliDefinition defineCompare()
{
    // Shared between the raw pointers in the option list and the action. The captured copy is what
    // keeps the fields in place once this function has returned.
    auto o = std::make_shared<CompareOptions>();
    // File arguments are declared with kind File even when optional: that is how givenFile can
    // match the base name in an archive error to the path the user typed, and the project, being
    // first, is the fallback.
    std::vector<CliOption> options{
        projectArgument(&o->project),
        diFileArgument(&o->diFile),
        networkOption(&o->network, "The network the DI-file comes from (the current one by default)"),
        {.names = "--results",
         .kind = CliKind::File,
         .description = "Take the planned routes from a results file (a fresh simulation by default)",
         .target = &o->results,
         .valueName = "RESULTS.rfr"},
        {.names = "--row",
         .kind = CliKind::Number,
         .description = "The row of the results file (its best by default)",
         .target = &o->row,
         .problem = "--row takes a row number from 1, not"},
        {.names = "--calibration",
         .kind = CliKind::File,
         .description = kCalibrationHelp,
         .target = &o->calibration,
         .valueName = "CALIBRATION.json|nominal"},
        {.names = "--json",
         .kind = CliKind::Flag,
         .description = "Write the comparison as JSON",
         .target = &o->json},
    };
    return {options, [o](std::ostream& out, std::ostream& err) { return runCompare(*o, out, err); }};
}

// The misuse text is shown when the project or the DI-file is missing, or when a further file is
// given.
const CliRegistration reg{{"compare", "Compare a DI-file of the running network with the plan",
                           "give one project file (.rfp) and one DI-file (.csv)", &defineCompare}};

} // namespace
