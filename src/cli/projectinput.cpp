#include "cli/projectinput.h"

#include <ostream>

#include "exchange/jsonwriter.h"
#include "model/archive.h"
#include "model/projectfile.h"
#include "model/safefile.h"
#include "model/veloradoc.h"

CNetwork* openProjectNetwork(const char* command, const std::string& path, const std::string* networkName,
                             CVeloraDoc& doc, std::ostream& err)
{
    try {
        if (OnOpenDocument(doc, path) != DocumentFileKind::Project) {
            err << "velora " << command << ": " << path << " is not a project file (.rfp)\n";
            return nullptr;
        }
    } catch (const FileError& e) {
        err << "velora " << command << ": " << e.what() << '\n';
        return nullptr;
    } catch (const ArchiveError& e) {
        err << "velora " << command << ": " << e.what() << '\n';
        return nullptr;
    }
    if (networkName) {
        if (CNetwork* named = doc.ensureNetworks().find(*networkName))
            return named;
        err << "velora " << command << ": " << path << " has no network \"" << *networkName << "\"\n";
        return nullptr;
    }
    // An empty project gets its default network, as the window would show it.
    if (CNetwork* current = doc.GetCurrentNetwork())
        return current;
    err << "velora " << command << ": " << path << " has no current network; name one with --network\n";
    return nullptr;
}

void writeNetworkJson(JsonWriter& json, const CNetwork& network, const std::string* key)
{
    json.beginObject();
    if (key)
        json.key("key").value(*key);
    json.key("name").value(network.m_strName);
    json.key("minAggNodes").value(network.m_nMinAggNodes);
    json.key("maxAggNodes").value(network.m_nMaxAggNodes);
    json.key("dataRate").value(network.m_nDataRate);
    json.key("frequencyBand").value(network.m_nFrequencyBand);
    json.key("current").value(network.m_bCurrent);
    json.key("nodes").beginArray();
    for (const auto& node : network.m_Nodes) {
        if (!node) {
            json.null();
            continue;
        }
        json.beginObject();
        json.key("name").value(node->m_strName);
        json.key("serial").value(node->m_nSerialNumber);
        json.key("buildingType").value(node->m_nBuildingType);
        json.key("aggregation").value(node->m_bAggregation);
        json.key("latitude").value(node->m_dLatitude);
        json.key("longitude").value(node->m_dLongitude);
        json.key("worldX").value(node->m_dWorldX);
        json.key("worldY").value(node->m_dWorldY);
        json.key("metadata").beginObject();
        for (const auto& [metaKey, value] : node->m_MetaData.entries())
            json.key(metaKey).value(value);
        json.endObject();
        json.endObject();
    }
    json.endArray();
    json.endObject();
}
