/*
 * Writes a scene as GeoJSON text and decides which files an export consists of. geoJsonFiles calls
 * exportGeoJson once per layer, and that writes the collection's properties followed by one
 * feature per node or link. The helpers share one JsonWriter, so each must close every object and
 * array it opens, or the nesting of what follows breaks. Nothing is stored on disk here: paths and
 * texts are returned to the caller.
 */
#include "exchange/geojsonexport.h"

#include <filesystem>
#include <sstream>
#include <variant>

#include "exchange/exportscene.h"
#include "exchange/gisfields.h"
#include "exchange/jsonwriter.h"
#include "model/network.h"

namespace {

// GeoJSON puts longitude first, while the parameters have latitude first: 48.137 and 11.575 become
// [11.575, 48.137].
void writePosition(JsonWriter& json, double latitude, double longitude)
{
    json.beginArray().value(longitude).value(latitude).endArray();
}

void writeCollectionProperties(JsonWriter& json, const ExportScene& scene)
{
    json.key("properties").beginObject();
    json.key("network").value(scene.network->name());
    if (scene.result) {
        const ExportResult& r = *scene.result;
        // Rows count from 0 in the scene but from 1 in the file, so row 0 is written as result 1.
        json.key("result").value(r.row + 1).key("results").value(r.rowCount);
        json.key("rank").real(r.rank).key("finalLongestQueue").real(r.finalLongestQueue);
    }
    json.key("aggregationNodes").beginArray();
    // The index written is the node's position in the network, not a running count of the entries,
    // so it agrees with "from" and "to" in the links layer.
    for (int i = 0; i < scene.network->nodeCount(); ++i)
        if (scene.network->node(i) && scene.showsAggregation(i))
            json.beginObject()
                .key("index")
                .value(i)
                .key("name")
                .value(scene.network->node(i)->name())
                .endObject();
    json.endArray();
    json.endObject();
}

void writeNode(JsonWriter& json, const ExportScene& scene, int index)
{
    // Dereferenced without a test, so callers must pass the index of an existing node, as
    // exportGeoJson does.
    const CNetworkNode& node = *scene.network->node(index);
    json.beginObject().key("type").value("Feature");
    json.key("geometry").beginObject().key("type").value("Point").key("coordinates");
    writePosition(json, node.latitude(), node.longitude());
    json.endObject();
    json.key("properties").beginObject().key("name").value(node.name());
    // The values run parallel to nodeGisFields: value k is written under the name of field k, so
    // both must keep the same order and length.
    const std::vector<GisValue> values = nodeGisValues(scene, index);
    for (size_t k = 0; k < values.size(); ++k) {
        json.key(nodeGisFields()[k].name);
        std::visit([&](const auto& value) { json.value(value); }, values[k]);
    }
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
    // Testing one end is enough, because the scene builders set both or neither. Unknown ends,
    // quality and flow are left out of the feature altogether.
    if (link.from >= 0)
        json.key("from").value(link.from).key("to").value(link.to);
    if (link.quality)
        json.key("quality").real(*link.quality);
    json.key("colour").value(link.drawn.strokeColor);
    if (link.flow)
        json.key("flow").real(*link.flow);
    json.key("width").real(link.drawn.strokeWeight);
    json.endObject().endObject();
}

} // namespace

std::string exportGeoJson(const ExportScene& scene, GisLayer layer)
{
    std::ostringstream out;
    JsonWriter json(out);
    json.beginObject().key("type").value("FeatureCollection").key("name").value(gisLayerName(layer));
    writeCollectionProperties(json, scene);
    json.key("features").beginArray();
    if (layer == GisLayer::Nodes) {
        for (int i = 0; i < scene.network->nodeCount(); ++i)
            if (scene.network->node(i))
                writeNode(json, scene, i);
    } else {
        for (const ExportLink& link : scene.links)
            writeLink(json, link);
    }
    json.endArray().endObject();
    out << '\n';
    return out.str();
}

const char* gisLayerName(GisLayer layer)
{
    return layer == GisLayer::Nodes ? "nodes" : "links";
}

std::optional<GisLayer> gisLayerFromName(std::string_view name)
{
    // Compares with the names gisLayerName gives, so the two directions cannot drift apart. The
    // match is exact: "Nodes" finds nothing.
    for (const GisLayer layer : {GisLayer::Nodes, GisLayer::Links})
        if (name == gisLayerName(layer))
            return layer;
    return std::nullopt;
}

std::vector<GisFile> geoJsonFiles(const ExportScene& scene, const std::string& path,
                                  std::optional<GisLayer> layer)
{
    // A result counts as having links even if none are drawn, and its links layer is then a
    // collection without features. Only a scene with neither is refused.
    if (layer == GisLayer::Links && !scene.hasLinks())
        throw ExportError("the network shows no links; the links layer needs a result");
    if (layer)
        return {{path, exportGeoJson(scene, *layer)}};
    // Without a chosen layer the nodes take the given path and the links go beside it:
    // "out/town.geojson" is joined by "out/town_links.geojson". Only the last extension is split
    // off, so "a.b.json" gives "a.b_links.json".
    std::vector<GisFile> files{{path, exportGeoJson(scene, GisLayer::Nodes)}};
    if (scene.hasLinks()) {
        const std::filesystem::path nodes(path);
        const std::filesystem::path links =
            nodes.parent_path() / (nodes.stem().string() + "_links" + nodes.extension().string());
        files.push_back({links.string(), exportGeoJson(scene, GisLayer::Links)});
    }
    return files;
}
