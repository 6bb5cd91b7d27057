/*
 * Analyses a DI-file against the network of a project and prints the aggregation nodes and the
 * links between nodes, as text lines or as one JSON object. The parser fills a DIOptions that the
 * option list points into and the action owns. runDI then opens the project, reads the DI-file,
 * builds a result from it and turns that into a display for the chosen mode, which both output
 * forms walk. Warnings go to the error stream, so that the standard output holds the analysis
 * alone.
 */
#include <ostream>

#include "analysis/difile.h"
#include "analysis/dilinks.h"
#include "cli/clicommand.h"
#include "cli/planinput.h"
#include "cli/projectinput.h"
#include "exchange/jsonwriter.h"
#include "model/veloradoc.h"
#include "model/visibletext.h"
#include "strings/localizedstring.h"

namespace {

void writeDIJson(std::ostream& out, const std::string& file, const DIDisplay& display,
                 const std::vector<std::string>& missing)
{
    JsonWriter json(out);
    json.beginObject();
    json.key("file").utf8Value(file);
    json.key("aggregationNodes").beginArray();
    for (std::int32_t index : display.aggregationNodes)
        json.value(static_cast<int>(index));
    json.endArray();
    json.key("missingSerials").beginArray();
    for (const std::string& text : missing)
        json.value(text);
    json.endArray();
    json.key("links").beginArray();
    // display.links and display.linkEnds are parallel: entry k of one gives the colour and width,
    // entry k of the other the two nodes.
    for (int k = 0; k < display.links.GetSize(); ++k) {
        json.beginObject();
        json.key("from").value(display.linkEnds[static_cast<size_t>(k)].first);
        json.key("to").value(display.linkEnds[static_cast<size_t>(k)].second);
        json.key("colour").value(display.links[k].strokeColor);
        json.key("width").value(display.links[k].strokeWeight);
        json.endObject();
    }
    json.endArray();
    json.endObject();
    out << '\n';
}

struct DIOptions {
    std::string project;
    std::string diFile;
    // Stands when --mode is not given, so it has to be one of the option's choices.
    std::string mode = "routes";
    bool json = false;
};

int runDI(const DIOptions& o, std::ostream& out, std::ostream& err)
{
    // The parser lets only the two listed words through, so whatever is not "connections" is
    // "routes". A third choice added to the list would run as Routes until it is handled here.
    const DIMode mode = o.mode == "connections" ? DIMode::Connections : DIMode::Routes;
    CVeloraDoc doc;
    CNetwork& network = openProjectNetwork(o.project, std::nullopt, doc);
    const std::string text = readNetworkDIFile(o.diFile, network);
    // The messages come from the string database.
    useProgramTexts();
    // Filled by the callback below and left empty if that is not called, in which case the JSON
    // shows an empty array.
    std::vector<std::string> missing;
    const DIResult result =
        BuildDIResult(network.nodeCount(), text, network, [&](const std::vector<std::string>& m) {
            missing = m;
            err << visibleText(missingSerialsMessage(m)) << '\n';
        });
    DIDisplay display = BuildDIDisplay(result, network, mode);
    // Only a warning: the display is still printed and the command still ends with ExitDone.
    if (!display.usable)
        err << LoadLocalizedString(IDS_HIGHPACKETCOUNT) << '\n';

    if (o.json) {
        writeDIJson(out, o.project, display, missing);
        return ExitDone;
    }
    // Each index brings its own leading space, so nodes 0 and 7 give "aggregation nodes: 0 7" and
    // an empty list leaves just the label.
    out << "aggregation nodes:";
    for (std::int32_t index : display.aggregationNodes)
        out << ' ' << index;
    out << '\n';
    for (int k = 0; k < display.links.GetSize(); ++k)
        out << display.linkEnds[static_cast<size_t>(k)].first << " - "
            << display.linkEnds[static_cast<size_t>(k)].second << ' ' << display.links[k].strokeColor
            << " width " << display.links[k].strokeWeight << '\n';
    return ExitDone;
}

CliDefinition defineDI()
{
    // The action's copy of this pointer keeps the targets of the option list alive until the
    // command has run.
    auto o = std::make_shared<DIOptions>();
    std::vector<CliOption> options{
        {.names = "PROJECT",
         .kind = CliKind::File,
         .description = "The project (.rfp) of the network",
         .target = &o->project,
         .required = true},
        {.names = "DIFILE",
         .kind = CliKind::File,
         .description = "The DI-file the running network reported (.csv)",
         .target = &o->diFile,
         .required = true},
        {.names = "--mode",
         .kind = CliKind::Choice,
         .description = "Show the routes (the default) or every reported connection",
         .target = &o->mode,
         .choices = {"routes", "connections"},
         .problem = "--mode is routes or connections, not"},
        {.names = "--json",
         .kind = CliKind::Flag,
         .description = "Write the result as JSON",
         .target = &o->json},
    };
    return {options, [o](std::ostream& out, std::ostream& err) { return runDI(*o, out, err); }};
}

const CliRegistration reg{
    {"di", "Analyse a DI-file against the project's network", "give a project and a DI-file", &defineDI}};

} // namespace
