/*
 * Opens a project and picks the network a command works on, writes a network out as JSON and
 * refuses one with implausible values. openProjectNetwork returns a reference into the caller's
 * document, so that document has to outlive every use of the network. Writing and refusing both
 * rely on implausibleValues: the JSON lists the findings beside the data, while
 * refuseImplausibleValues turns them into a CliFailure.
 */
#include "cli/projectinput.h"

#include "cli/clicommand.h"
#include "exchange/jsonwriter.h"
#include "exchange/nodecolumns.h"
#include "model/codepage.h"
#include "model/fieldchecks.h"
#include "model/networkvalues.h"
#include "model/projectfile.h"
#include "model/veloradoc.h"
#include "model/visibletext.h"

CNetwork& openProjectNetwork(const std::string& path, const std::optional<std::string>& networkName,
                             CVeloraDoc& doc)
{
    // Loading comes first because both lookups below search the networks it puts into `doc`.
    if (OnOpenDocument(doc, path) != DocumentFileKind::Project)
        throw CliFailure(ExitBadInput, path + " is a results file, not a project");
    if (networkName) {
        // The name is searched for in the model's code page, as it was passed in; only the message
        // below needs it in UTF-8.
        if (CNetwork* named = doc.ensureNetworks().find(*networkName))
            return *named;
        throw CliFailure(ExitBadInput, path + " has no network \"" + cp1252ToUtf8(*networkName) + "\"");
    }
    // An empty project gets its default network, as the window would show it.
    if (CNetwork* current = doc.GetCurrentNetwork())
        return *current;
    throw CliFailure(ExitBadInput, path + " has no current network; name one with --network");
}

void writeNetworkJson(JsonWriter& json, const CNetwork& network, const std::string* key)
{
    json.beginObject();
    // Without a key the member is left out, not written as null.
    if (key)
        json.key("key").value(*key);
    json.key("name").value(network.name());
    json.key("minAggNodes").value(network.minAggNodes());
    json.key("maxAggNodes").value(network.maxAggNodes());
    json.key("dataRate").value(network.dataRate());
    json.key("frequencyBand").value(network.frequencyBand());
    json.key("current").value(network.isCurrent());
    // Values the file holds but no network should carry, so that a script sees them too.
    if (const std::vector<ImplausibleValue> values = implausibleValues(network); !values.empty()) {
        // Written only when there is something to list, so a script has to read a missing member
        // as no findings.
        json.key("implausibleValues").beginArray();
        for (const ImplausibleValue& v : values) {
            json.beginObject();
            // A negative index stands for no node, and the member is then left out; 0 is a real
            // node and is written.
            if (v.node >= 0)
                json.key("node").value(v.node);
            json.key("field").value(v.field).key("value").value(v.value).key("allowed").value(v.allowed);
            json.endObject();
        }
        json.endArray();
    }
    json.key("nodes").beginArray();
    for (const auto& node : network.nodes()) {
        if (!node) {
            // An empty slot becomes null so that places in the array remain node indices: with
            // slot 1 empty, the node of slot 2 is still the element at index 2.
            json.null();
            continue;
        }
        json.beginObject();
        json.key("name").value(node->name());
        json.key("serial").value(serialNumberFieldValue(node->serialNumber()));
        json.key("buildingType").value(node->buildingType());
        json.key("aggregation").value(node->aggregation());
        json.key("latitude").value(node->latitude());
        json.key("longitude").value(node->longitude());
        json.key("worldX").value(node->worldX());
        json.key("worldY").value(node->worldY());
        json.key("metadata").beginObject();
        for (const auto& [metaKey, value] : node->metaData().entries())
            json.key(metaKey).value(value);
        json.endObject();
        // The record's fields once more by the names the GIS exports give them.
        for (int c = static_cast<int>(NodeColumn::CustomerId); c < kNodeColumnCount; ++c)
            json.key(nodeColumnKey(nodeColumnAt(c))).value(nodeColumnText(*node, nodeColumnAt(c)));
        json.endObject();
    }
    json.endArray();
    json.endObject();
}

void refuseImplausibleValues(const std::string& project, const CNetwork& network)
{
    const std::vector<ImplausibleValue> values = implausibleValues(network);
    // All findings are collected before the refusal, so one message can cover several of them.
    if (!values.empty())
        throw CliFailure(ExitBadInput, project + ": network \"" + visibleModelText(network.name())
                                           + "\" holds values no network can be simulated with: "
                                           + describeImplausibleValues(network, values, visibleModelText));
}
