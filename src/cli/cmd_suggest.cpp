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
#include "engine/robustness.h"
#include "engine/simulationinputs.h"
#include "exchange/jsonwriter.h"
#include "model/buildingtype.h"
#include "model/codepage.h"
#include "model/network.h"
#include "model/veloradoc.h"
#include "model/visibletext.h"
#include "strings/localizedstring.h"

namespace {

struct SuggestOptions {
    std::string project;
    std::optional<std::string> network;
    std::optional<int> maxChanges;
    std::optional<int> threads;
    std::optional<std::string> calibration;
    bool json = false;
};

constexpr int kMaxThreads = 1024;

bool isNewNode(const RepairSuggestion& s)
{
    return s.change.kind == RepairChange::Kind::NewNode;
}

void writeJson(std::ostream& out, const std::string& file, const CNetwork& network, const RepairPlan& plan)
{
    JsonWriter json(out);
    json.beginObject();
    json.key("file").utf8Value(file);
    json.key("network").value(network.m_strName);
    json.key("minimalCutBefore").value(static_cast<int>(plan.minimalCutBefore));
    json.key("robustBefore").value(plan.robustBefore());
    json.key("suggestions").beginArray();
    for (const RepairSuggestion& s : plan.suggestions) {
        json.beginObject();
        json.key("kind").value(isNewNode(s) ? "newNode" : "buildingType");
        json.key("node").value(s.change.node);
        json.key("name").value(s.name);
        json.key("from");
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
    json.endObject();
    out << '\n';
}

std::string buildingTypeLabel(int type)
{
    return type >= 0 && type < kBuildingTypeCount ? LookupTextByName(kBuildingTypeLabelIds[type])
                                                  : std::to_string(type);
}

// A coordinate to the centimetre, as a planner would type it in.
std::string degrees(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.7f", value);
    return text;
}

std::string robustness(std::size_t cut)
{
    return std::to_string(cut) + " edges, " + (cut >= robustDegree ? "robust" : "not robust");
}

void writeSummary(std::ostream& out, const CNetwork& network, const RepairOptions& options,
                  const RepairPlan& plan)
{
    const LayoutCut layout =
        layoutCutOf(network, options.channel.value_or(nominalChannelParameters(network.m_nFrequencyBand)));
    out << "network \"" << visibleModelText(network.m_strName) << "\":\n"
        << robustnessSummary({layout.cut, weakNodes(layout.linkMetrics, layout.cut.size())}, network);
    if (plan.robustBefore()) {
        out << "the layout is robust: nothing to change\n";
        return;
    }
    for (std::size_t k = 0; k < plan.suggestions.size(); ++k) {
        const RepairSuggestion& s = plan.suggestions[k];
        out << "  " << k + 1 << ". ";
        if (isNewNode(s))
            out << "new node " << s.change.node << " \"" << visibleModelText(s.name) << "\" at "
                << degrees(s.change.latitude) << ", " << degrees(s.change.longitude) << " as "
                << buildingTypeLabel(s.change.buildingType);
        else
            out << "node " << s.change.node << " \"" << visibleModelText(s.name)
                << "\": " << buildingTypeLabel(s.fromType) << " -> "
                << buildingTypeLabel(s.change.buildingType);
        out << ", minimal cut " << s.minimalCutAfter << '\n';
    }
    out << "after " << plan.suggestions.size() << (plan.suggestions.size() == 1 ? " change" : " changes")
        << ": minimal cut " << robustness(plan.minimalCutAfter) << '\n';
}

int runSuggest(const SuggestOptions& o, std::ostream& out, std::ostream&)
{
    CVeloraDoc doc;
    const CNetwork& network = openProjectNetwork(o.project, o.network, doc);
    requirePlannableNetwork(o.project, network, "a minimal cut");
    useProgramTexts();
    RepairOptions options;
    options.channel = readCalibrationOption(o.calibration, o.project, network);
    options.maxChanges = o.maxChanges.value_or(options.maxChanges);
    if (o.threads)
        options.threads = static_cast<unsigned>(*o.threads);
    const RepairPlan plan = suggestRepairs(network, options);
    if (o.json)
        writeJson(out, o.project, network, plan);
    else
        writeSummary(out, network, options, plan);
    return ExitDone;
}

CliDefinition defineSuggest()
{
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

const CliRegistration reg{{"suggest", "Suggest changes that make a weak layout robust",
                           "give one project file (.rfp)", &defineSuggest}};

} // namespace
