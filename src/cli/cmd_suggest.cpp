/*
 * Searches for a small set of changes, new relay nodes or other mountings, that makes a project's
 * network work, and reports them as text or JSON. Node and mounting lists stay plain text while
 * options are parsed, because names can only be resolved once runSuggest has opened the project.
 * runSuggest then turns them into RepairOptions, hands these to suggestRepairs, and passes the
 * resulting plan to one of the two writers. The network itself is only read, so the node indices
 * of suggested additions belong to the changed layout and not to it.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>

#include "analysis/layoutcut.h"
#include "analysis/repairsuggestions.h"
#include "cli/clicommand.h"
#include "cli/planinput.h"
#include "cli/projectinput.h"
#include "cli/robustnesssummary.h"
#include "engine/driver.h"
#include "engine/robustness.h"
#include "engine/simulationinputs.h"
#include "exchange/jsonwriter.h"
#include "model/buildingtype.h"
#include "model/codepage.h"
#include "model/network.h"
#include "model/veloradoc.h"
#include "model/visibletext.h"
#include "strings/buildingtypelabel.h"
#include "strings/localizedstring.h"

namespace {

// The option table points at these fields. The list defaults are written as a user would type them
// and go through the same parsing as typed values.
struct SuggestOptions {
    std::string project;
    std::optional<std::string> network;
    // Empty means that the default of RepairOptions applies.
    std::optional<int> maxChanges;
    std::optional<int> threads;
    std::optional<std::string> calibration;
    std::string relays = "external,roof";
    std::string antennas = "all";
    std::string mountings = "none";
    bool json = false;
};

constexpr int kMaxThreads = 1024;

// Splits at commas, trims blanks and drops empty items: "a, ,b" gives "a" and "b". As each comma
// separates, a node whose name contains one can only be chosen by its index.
std::vector<std::string> listItems(const std::string& text)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // For an item of blanks alone the search returns npos and the erase empties it. On the
        // empty item the next search also returns npos, and npos + 1 wraps to 0, so that erase has
        // nothing to do and stays in range.
        item.erase(0, item.find_first_not_of(' '));
        item.erase(item.find_last_not_of(' ') + 1);
        if (!item.empty())
            items.push_back(item);
        // The test comes after the item is stored, so the text behind the last comma, or a text
        // without one, is still taken.
        if (comma == std::string::npos)
            return items;
        start = comma + 1;
    }
}

std::string quotedItem(const std::string& item)
{
    return "\"" + item + "\"";
}

// Turns the --relays text into building type numbers, in the order first given. Only the whole
// text "none" yields an empty result; a list that comes out empty, such as ",", is refused.
std::vector<int> relayMountings(const std::string& text)
{
    std::vector<int> types;
    if (text == "none")
        return types;
    for (const std::string& item : listItems(text)) {
        // -1 lies outside the type numbers, so it still stands after the loop when neither a word
        // nor a number matched.
        int type = -1;
        for (int t = 0; t < kBuildingTypeCount; ++t)
            if (item == kBuildingTypes[static_cast<std::size_t>(t)].word || item == std::to_string(t))
                type = t;
        if (type < 0)
            throw CliFailure(ExitUsage,
                             "--relays takes mountings (room, basement, cellar, external, roof or 0 "
                             "to 4) or none, not "
                                 + quotedItem(item));
        // A mounting given twice, or once by word and once by its number, is kept once.
        if (std::find(types.begin(), types.end(), type) == types.end())
            types.push_back(type);
    }
    if (types.empty())
        throw CliFailure(ExitUsage, "--relays takes at least one mounting, or none");
    return types;
}

// "all", "none" or nodes by name or index.
NodeChoice nodeChoice(const std::string& option, const std::string& text, const CNetwork& network)
{
    // The two keywords are tested before any names, so a node called "all" or "none" must be
    // chosen by its index when it is the only one wanted.
    if (text == "all")
        return NodeChoice::every();
    NodeChoice choice;
    if (text == "none")
        return choice;
    for (const std::string& item : listItems(text)) {
        // The node count is one past the last index and so serves as the mark for "not found".
        int node = network.nodeCount();
        // Model names are kept in code page 1252 while the command line is UTF-8, so the item is
        // converted before the comparison; otherwise names with accents or umlauts would not
        // match.
        const std::string name = utf8ToCp1252(item);
        // The loop runs to the end, so among several matches the highest index is taken.
        for (int i = 0; i < network.nodeCount(); ++i)
            if (network.node(i)->name() == name || item == std::to_string(i))
                node = i;
        if (node == network.nodeCount())
            throw CliFailure(ExitUsage, option + " takes all, none or nodes of network \""
                                            + cp1252ToUtf8(network.name()) + "\" by name or index, not "
                                            + quotedItem(item));
        choice.nodes.push_back(node);
    }
    // The chosen indices are put in ascending order, whatever order the user gave: "7,2" becomes
    // 2, 7. Repeated nodes are not removed.
    std::sort(choice.nodes.begin(), choice.nodes.end());
    return choice;
}

// Writes null when there are no results to describe, so a reader can tell that from an object
// whose resultCount is 0.
void writeResults(JsonWriter& json, const char* key, const std::optional<LayoutResults>& results)
{
    json.key(key);
    if (!results) {
        json.null();
        return;
    }
    json.beginObject();
    json.key("candidateCount").value(static_cast<int>(results->candidates));
    json.key("resultCount").value(static_cast<int>(results->results));
    json.key("bestFinalLongestQueue");
    // JSON has no notation for infinity or NaN, so a queue value that is not finite is written as
    // null.
    if (std::isfinite(results->bestLongestQueue))
        json.value(results->bestLongestQueue);
    else
        json.null();
    // Node indices of the network with the suggested changes made.
    json.key("longestQueueLink");
    // The link is given only while any() is false, when it helps to explain why nothing was found;
    // otherwise the key is still present, with null.
    if (const auto& link = results->longestQueueLink; link && !results->any()) {
        json.beginArray();
        json.value(static_cast<int>(link->first)).value(static_cast<int>(link->second));
        json.endArray();
    } else {
        json.null();
    }
    json.endObject();
}

// What keeps the network from working after the suggested changes, for the JSON.
const char* missing(const RepairPlan& plan)
{
    // The order matters: a working plan lacks nothing, and "results" is named only once the cut is
    // known to be robust. The JSON writer turns the null pointer into a JSON null.
    if (plan.worksAfter())
        return nullptr;
    return plan.robustAfter() ? "results" : "robustness";
}

bool isNewNode(const RepairSuggestion& s)
{
    return s.change.kind == RepairChange::Kind::NewNode;
}

// Both writers of results share one shape, so the state before and after the changes can be
// compared key by key. All keys are written in every case, with null where a value does not apply.
void writeJson(std::ostream& out, const std::string& file, const CNetwork& network, const RepairPlan& plan)
{
    JsonWriter json(out);
    json.beginObject();
    json.key("file").utf8Value(file);
    json.key("network").value(network.name());
    json.key("minimalCutBefore").value(static_cast<int>(plan.minimalCutBefore));
    json.key("robustBefore").value(plan.robustBefore());
    writeResults(json, "resultsBefore", plan.resultsBefore);
    json.key("worksBefore").value(plan.worksBefore());
    json.key("maxChanges").value(plan.maxChanges);
    json.key("suggestions").beginArray();
    for (const RepairSuggestion& s : plan.suggestions) {
        json.beginObject();
        json.key("kind").value(isNewNode(s) ? "newNode" : "buildingType");
        json.key("node").value(s.change.node);
        json.key("name").value(s.name);
        json.key("from");
        // A new node had no mounting before, so "from" is null for it; "to" and "buildingType"
        // carry the same number for both kinds.
        if (isNewNode(s))
            json.null();
        else
            json.value(s.fromType);
        json.key("to").value(s.change.buildingType);
        json.key("latitude").value(s.change.latitude);
        json.key("longitude").value(s.change.longitude);
        json.key("buildingType").value(s.change.buildingType);
        json.key("minimalCutAfter").value(static_cast<int>(s.minimalCutAfter));
        json.endObject();
    }
    json.endArray();
    json.key("minimalCutAfter").value(static_cast<int>(plan.minimalCutAfter));
    json.key("robustAfter").value(plan.robustAfter());
    writeResults(json, "resultsAfter", plan.resultsAfter);
    json.key("worksAfter").value(plan.worksAfter());
    json.key("missing");
    if (const char* what = missing(plan))
        json.value(what);
    else
        json.null();
    json.endObject();
    out << '\n';
}

std::string queueText(double queue)
{
    // snprintf never writes past the buffer and would cut a longer text short. One decimal is
    // kept: 12.34 becomes "12.3".
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", queue);
    return text;
}

// A coordinate to the centimetre, as a planner would type it in.
std::string degrees(double value)
{
    // A degree of latitude is about 111 km, so one unit in the seventh decimal is about 1.1 cm.
    char text[32];
    std::snprintf(text, sizeof text, "%.7f", value);
    return text;
}

std::string robustness(std::size_t cut)
{
    return std::to_string(cut) + " edges, " + (cut >= robustDegree ? "robust" : "not robust");
}

// Describes the present layout first, then the changes, then what they achieve. It returns early
// when the network already works or when the plan makes it work, so the last part deals only with
// plans that fall short.
void writeSummary(std::ostream& out, const CNetwork& network, const RepairOptions& options,
                  const RepairPlan& plan)
{
    // The summary needs the edges and link metrics of the unchanged layout, so they are worked out
    // here. This must use the same channel as the search, or the nominal one of the network's
    // frequency band when no calibration was given.
    const LayoutCut layout =
        layoutCutOf(network, options.channel.value_or(nominalChannelParameters(network.frequencyBand())));
    out << "network \"" << visibleModelText(network.name()) << "\":\n"
        << robustnessSummary({layout.cut, weakNodes(layout.linkMetrics, layout.cut.size())}, network);
    if (plan.worksBefore()) {
        out << "the layout is robust: nothing to change\n";
        return;
    }
    for (std::size_t k = 0; k < plan.suggestions.size(); ++k) {
        const RepairSuggestion& s = plan.suggestions[k];
        out << "  " << k + 1 << ". ";
        if (isNewNode(s))
            out << "new node " << s.change.node << " \"" << visibleModelText(s.name) << "\" at "
                << degrees(s.change.latitude) << ", " << degrees(s.change.longitude) << " as "
                << buildingTypeLabelText(s.change.buildingType);
        else
            out << "node " << s.change.node << " \"" << visibleModelText(s.name)
                << "\": " << buildingTypeLabelText(s.fromType) << " -> "
                << buildingTypeLabelText(s.change.buildingType);
        // Each line gives the cut reached at that step, so the list reads as a sequence and its
        // order must be kept.
        out << ", minimal cut " << s.minimalCutAfter << '\n';
    }
    out << "after " << plan.suggestions.size() << (plan.suggestions.size() == 1 ? " change" : " changes")
        << ": minimal cut " << robustness(plan.minimalCutAfter);
    if (plan.resultsAfter)
        out << ", " << plan.resultsAfter->results << " of " << plan.resultsAfter->candidates
            << " candidate sets with results";
    out << '\n';
    if (plan.worksAfter()) {
        out << "the network then works\n";
        return;
    }
    out << "no set of at most " << plan.maxChanges << (plan.maxChanges == 1 ? " change" : " changes")
        << " of the kinds allowed makes the network work: ";
    // The causes are tested from the most basic on: too small a cut, then no candidate sets, then
    // queues that are too long. The JSON covers the last two with the single word "results".
    if (!plan.robustAfter())
        out << "the minimal cut stays below " << robustDegree << " edges\n";
    else if (plan.resultsAfter && plan.resultsAfter->candidates == 0)
        out << "it has no candidate set of aggregation nodes\n";
    else {
        out << "no candidate set's longest queue falls below " << queueLimit << " (best "
            << queueText(plan.resultsAfter->bestLongestQueue);
        // The link's indices refer to the network with the changes made, where a new node may have
        // an index this one lacks. Names are therefore looked up only when nothing was suggested
        // and both networks are the same.
        if (const auto& link = plan.resultsAfter->longestQueueLink; link && plan.suggestions.empty())
            out << ", on the link " << visibleModelText(network.node(static_cast<int>(link->first))->name())
                << " -> " << visibleModelText(network.node(static_cast<int>(link->second))->name());
        out << ")\n";
    }
}

// The status is ExitDone even when no set of changes makes the network work; callers that need to
// know must read worksAfter in the JSON. The error stream is not used.
int runSuggest(const SuggestOptions& o, std::ostream& out, std::ostream&)
{
    // Must outlive the network reference, which is obtained by opening the project into this
    // document.
    CVeloraDoc doc;
    const CNetwork& network = openProjectNetwork(o.project, o.network, doc);
    requirePlannableNetwork(o.project, network, "a minimal cut");
    useProgramTexts();
    RepairOptions options;
    options.channel = readCalibrationOption(o.calibration, o.project, network);
    // Falls back to the value RepairOptions starts with, so that default is kept in one place.
    options.maxChanges = o.maxChanges.value_or(options.maxChanges);
    if (o.threads)
        options.threads = static_cast<unsigned>(*o.threads);
    // All lists are resolved before suggestRepairs is called, so a mistyped name fails at once and
    // not after the search.
    options.kinds.relayMountings = relayMountings(o.relays);
    options.kinds.antennas = nodeChoice("--antennas", o.antennas, network);
    options.kinds.mountings = nodeChoice("--mountings", o.mountings, network);
    const RepairPlan plan = suggestRepairs(network, options);
    if (o.json)
        writeJson(out, o.project, network, plan);
    else
        writeSummary(out, network, options, plan);
    return ExitDone;
}

CliDefinition defineSuggest()
{
    // Shared with the returned function, which keeps the fields behind the option targets alive
    // until the command runs.
    auto o = std::make_shared<SuggestOptions>();
    std::vector<CliOption> options{
        projectArgument(&o->project),
        networkOption(&o->network, "The network to repair (the current one by default)"),
        {.names = "-k,--max-changes",
         .kind = CliKind::Number,
         .description = "Suggest at most this many changes (5 by default)",
         .target = &o->maxChanges,
         .problem = "--max-changes takes a number of changes from 1 to 100, not",
         .maximum = 100},
        {.names = "--calibration",
         .kind = CliKind::File,
         .description = kCalibrationHelp,
         .target = &o->calibration,
         .valueName = "CALIBRATION.json|nominal"},
        {.names = "--relays",
         .kind = CliKind::Text,
         .description = "The mountings a new relay node may have (room, basement, cellar, external, roof), "
                        "or none for no relays",
         .target = &o->relays,
         .valueName = "MOUNTINGS"},
        {.names = "--antennas",
         .kind = CliKind::Text,
         .description = "The nodes that may get an external antenna: all, none, or names or indices",
         .target = &o->antennas,
         .valueName = "NODES"},
        {.names = "--mountings",
         .kind = CliKind::Text,
         .description = "The nodes that may be mounted otherwise, in another room too (a meter often cannot "
                        "move): none, all, or names or indices",
         .target = &o->mountings,
         .valueName = "NODES"},
        {.names = "--json",
         .kind = CliKind::Flag,
         .description = "Write the suggestions as JSON",
         .target = &o->json},
        {.names = "--threads",
         .kind = CliKind::Number,
         .description = "Threads of the search (all cores by default)",
         .target = &o->threads,
         .problem = "--threads takes a number of threads from 1 to " + std::to_string(kMaxThreads) + ", not",
         .maximum = kMaxThreads},
    };
    return {options, [o](std::ostream& out, std::ostream& err) { return runSuggest(*o, out, err); }};
}

// The unnamed namespace gives this object internal linkage, so it can bear the same name as the
// registration of another command.
const CliRegistration reg{{"suggest", "Suggest changes that make a network work: robust and with results",
                           "give one project file (.rfp)", &defineSuggest}};

} // namespace
