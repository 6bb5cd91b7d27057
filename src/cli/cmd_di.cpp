#include <ostream>

#include "analysis/difile.h"
#include "analysis/dilinks.h"
#include "cli/clicommand.h"
#include "cli/projectinput.h"
#include "exchange/jsonwriter.h"
#include "model/safefile.h"
#include "model/veloradoc.h"
#include "strings/localizedstring.h"

namespace {

void writeDIJson(std::ostream& out, const DIDisplay& display, const std::vector<std::string>& missing)
{
    JsonWriter json(out);
    json.beginObject();
    json.key("aggregationNodes").beginArray();
    for (std::int32_t index : display.aggregationNodes)
        json.value(static_cast<int>(index));
    json.endArray();
    json.key("missingSerials").beginArray();
    for (const std::string& text : missing)
        json.value(text);
    json.endArray();
    json.key("links").beginArray();
    for (int k = 0; k < display.links.GetSize(); ++k) {
        json.beginObject();
        json.key("from").value(display.linkEnds[static_cast<size_t>(k)].first);
        json.key("to").value(display.linkEnds[static_cast<size_t>(k)].second);
        json.key("strokeColor").value(display.links[k].strokeColor);
        json.key("strokeWeight").value(display.links[k].strokeWeight);
        json.endObject();
    }
    json.endArray();
    json.endObject();
    out << '\n';
}

int runDI(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const CliArguments parsed = parseCliArguments(args, {"--mode"}, {"--json"});
    const std::string* modeName = parsed.option("--mode");
    if (!parsed.error.empty() || parsed.positional.size() != 2) {
        err << "velora di: " << (parsed.error.empty() ? "give a project and a DI-file" : parsed.error) << '\n';
        return ExitUsage;
    }
    if (modeName && *modeName != "routes" && *modeName != "connections") {
        err << "velora di: --mode is routes or connections\n";
        return ExitUsage;
    }
    const DIMode mode = modeName && *modeName == "connections" ? DIMode::Connections : DIMode::Routes;

    CVeloraDoc doc;
    CNetwork* network = openProjectNetwork("di", parsed.positional[0], nullptr, doc, err);
    if (!network)
        return ExitBadInput;
    std::vector<ClientDAGInfos> records;
    try {
        records = ReadDIFile(parsed.positional[1]);
    } catch (const FileError& e) {
        err << "velora di: " << e.what() << '\n';
        return ExitBadInput;
    }
    // The messages come from the string database; the tool speaks English unless told otherwise.
    if (currentLanguage().empty())
        SetLanguage("eng");
    std::vector<std::string> missing;
    const DIResult result = BuildDIResult(network->nodeCount(), records, *network, [&](const std::vector<std::string>& m) {
        missing = m;
        err << missingSerialsMessage(m) << '\n';
    });
    DIDisplay display = BuildDIDisplay(result, *network, mode);
    if (!display.usable)
        err << LoadLocalizedString(IDS_HIGHPACKETCOUNT) << '\n';

    if (parsed.hasFlag("--json")) {
        writeDIJson(out, display, missing);
        return ExitDone;
    }
    out << "aggregation nodes:";
    for (std::int32_t index : display.aggregationNodes)
        out << ' ' << index;
    out << '\n';
    for (int k = 0; k < display.links.GetSize(); ++k)
        out << display.linkEnds[static_cast<size_t>(k)].first << " - " << display.linkEnds[static_cast<size_t>(k)].second
            << ' ' << display.links[k].strokeColor << " width " << display.links[k].strokeWeight << '\n';
    return ExitDone;
}

const CliRegistration reg{{"di", "di PROJECT.rfp DIFILE.csv [--mode routes|connections] [--json]", &runDI}};

} // namespace
