#include "exchange/geojsonexport.h"

#include <sstream>

#include "exchange/exportscene.h"
#include "exchange/jsonwriter.h"
#include "exchange/nodecolumns.h"
#include "model/network.h"

namespace {

void writePosition(JsonWriter& json, double latitude, double longitude)
{
    json.beginArray().value(longitude).value(latitude).endArray();
}

void writeCollectionProperties(JsonWriter& json, const ExportScene& scene)
{
    json.key("properties").beginObject();
    json.key("network").value(scene.network->m_strName);
    if (scene.result) {
        const ExportResult& r = *scene.result;
        json.key("result").value(r.row + 1).key("results").value(r.rowCount);
        json.key("rank").value(r.rank).key("finalLongestQueue").value(r.finalLongestQueue);
    }
    json.key("aggregationNodes").beginArray();
    for (int i = 0; i < scene.network->nodeCount(); ++i)
        if (scene.network->node(i) && scene.showsAggregation(i))
            json.beginObject().key("index").value(i).key("name").value(scene.network->node(i)->m_strName).endObject();
    json.endArray();
    json.endObject();
}

void writeNode(JsonWriter& json, const ExportScene& scene, int index)
{
    const CNetworkNode& node = *scene.network->node(index);
    json.beginObject().key("type").value("Feature");
    json.key("geometry").beginObject().key("type").value("Point").key("coordinates");
    writePosition(json, node.m_dLatitude, node.m_dLongitude);
    json.endObject();
    json.key("properties").beginObject().key("index").value(index);
    for (int c = 0; c < kNodeColumnCount; ++c) {
        const NodeColumn column = nodeColumnAt(c);
        if (column == NodeColumn::Latitude || column == NodeColumn::Longitude)
            continue; // the geometry holds them
        json.key(nodeColumnKey(column));
        switch (column) {
        case NodeColumn::BuildingType: json.value(node.m_nBuildingType); break;
        case NodeColumn::Aggregation: json.value(scene.showsAggregation(index)); break;
        case NodeColumn::SerialNumber: json.value(node.m_nSerialNumber); break;
        default: json.value(nodeColumnText(node, column)); break;
        }
    }
    json.key("hazard").value(scene.showsHazard(index));
    json.endObject().endObject();
}

void writeLink(JsonWriter& json, const ExportLink& link)
{
    json.beginObject().key("type").value("Feature");
    json.key("geometry").beginObject().key("type").value("LineString").key("coordinates").beginArray();
    writePosition(json, link.drawn.lat1, link.drawn.lng1);
    writePosition(json, link.drawn.lat2, link.drawn.lng2);
    json.endArray().endObject();
    json.key("properties").beginObject();
    if (link.from >= 0)
        json.key("from").value(link.from).key("to").value(link.to);
    if (link.quality)
        json.key("quality").value(*link.quality);
    json.key("colour").value(link.drawn.strokeColor);
    if (link.flow)
        json.key("flow").value(*link.flow);
    json.key("width").value(link.drawn.strokeWeight);
    json.endObject().endObject();
}

} // namespace

std::string exportGeoJson(const ExportScene& scene)
{
    std::ostringstream out;
    JsonWriter json(out);
    json.beginObject().key("type").value("FeatureCollection");
    writeCollectionProperties(json, scene);
    json.key("features").beginArray();
    for (int i = 0; i < scene.network->nodeCount(); ++i)
        if (scene.network->node(i))
            writeNode(json, scene, i);
    for (const ExportLink& link : scene.links)
        writeLink(json, link);
    json.endArray().endObject();
    out << '\n';
    return out.str();
}
