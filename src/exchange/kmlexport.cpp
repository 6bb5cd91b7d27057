#include "exchange/kmlexport.h"

#include <cctype>
#include <set>
#include <sstream>

#include <pugixml.hpp>

#include "exchange/exportscene.h"
#include "exchange/nodecolumns.h"
#include "model/codepage.h"
#include "model/network.h"

namespace {

// Marker colours of the three node kinds, in map notation.
constexpr const char* kNodeColour = "#3388ff";
constexpr const char* kAggregationColour = "#d03030";
constexpr const char* kHazardColour = "#ff8000";

const char* nodeStyleId(const ExportScene& scene, int index)
{
    if (scene.showsHazard(index))
        return "node-hazard";
    return scene.showsAggregation(index) ? "node-aggregation" : "node";
}

std::string linkStyleId(const std::string& mapColour)
{
    std::string id = "link-";
    for (char c : mapColour.substr(mapColour.empty() ? 0 : 1))
        id += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return id;
}

void addText(pugi::xml_node parent, const char* name, const std::string& utf8)
{
    parent.append_child(name).text().set(utf8.c_str());
}

void addIconStyle(pugi::xml_node document, const char* id, const char* colour)
{
    pugi::xml_node style = document.append_child("Style");
    style.append_attribute("id") = id;
    addText(style.append_child("IconStyle"), "color", kmlColour(colour));
}

std::string lonLat(double latitude, double longitude)
{
    return formatCoordinate(longitude) + "," + formatCoordinate(latitude);
}

void addData(pugi::xml_node extended, const char* name, const std::string& utf8)
{
    pugi::xml_node data = extended.append_child("Data");
    data.append_attribute("name") = name;
    addText(data, "value", utf8);
}

void addNode(pugi::xml_node folder, const ExportScene& scene, int index)
{
    const CNetworkNode& node = *scene.network->node(index);
    pugi::xml_node placemark = folder.append_child("Placemark");
    addText(placemark, "name", cp1252ToUtf8(node.m_strName));
    addText(placemark, "styleUrl", std::string("#") + nodeStyleId(scene, index));
    pugi::xml_node extended = placemark.append_child("ExtendedData");
    addData(extended, "index", std::to_string(index));
    for (int c = 0; c < kNodeColumnCount; ++c) {
        const NodeColumn column = nodeColumnAt(c);
        if (column == NodeColumn::Name || column == NodeColumn::Latitude || column == NodeColumn::Longitude)
            continue;
        const std::string text = column == NodeColumn::Aggregation ? (scene.showsAggregation(index) ? "1" : "0")
                                                                   : cp1252ToUtf8(nodeColumnText(node, column));
        addData(extended, nodeColumnKey(column), text);
    }
    addData(extended, "hazard", scene.showsHazard(index) ? "1" : "0");
    addText(placemark.append_child("Point"), "coordinates", lonLat(node.m_dLatitude, node.m_dLongitude));
}

void addLink(pugi::xml_node folder, const ExportLink& link)
{
    pugi::xml_node placemark = folder.append_child("Placemark");
    addText(placemark, "styleUrl", "#" + linkStyleId(link.drawn.strokeColor));
    // The shared style gives the colour; the width follows the traffic and is the link's own.
    pugi::xml_node line = placemark.append_child("Style").append_child("LineStyle");
    addText(line, "color", kmlColour(link.drawn.strokeColor));
    addText(line, "width", formatCoordinate(link.drawn.strokeWeight));
    pugi::xml_node extended = placemark.append_child("ExtendedData");
    if (link.from >= 0) {
        addData(extended, "from", std::to_string(link.from));
        addData(extended, "to", std::to_string(link.to));
    }
    if (link.quality)
        addData(extended, "quality", formatCoordinate(*link.quality));
    addData(extended, "colour", link.drawn.strokeColor);
    if (link.flow)
        addData(extended, "flow", formatCoordinate(*link.flow));
    addData(extended, "width", formatCoordinate(link.drawn.strokeWeight));
    pugi::xml_node geometry = placemark.append_child("LineString");
    addText(geometry, "tessellate", "1");
    addText(geometry, "coordinates", lonLat(link.drawn.lat1, link.drawn.lng1) + " " + lonLat(link.drawn.lat2, link.drawn.lng2));
}

void addResult(pugi::xml_node document, const ExportScene& scene)
{
    pugi::xml_node extended = document.append_child("ExtendedData");
    if (scene.result) {
        addData(extended, "result", std::to_string(scene.result->row + 1));
        addData(extended, "results", std::to_string(scene.result->rowCount));
        addData(extended, "rank", formatCoordinate(scene.result->rank));
        addData(extended, "finalLongestQueue", formatCoordinate(scene.result->finalLongestQueue));
    }
    std::string names;
    for (int i = 0; i < scene.network->nodeCount(); ++i)
        if (scene.network->node(i) && scene.showsAggregation(i))
            names += (names.empty() ? "" : ", ") + cp1252ToUtf8(scene.network->node(i)->m_strName);
    addData(extended, "aggregationNodes", names);
}

} // namespace

std::string kmlColour(const std::string& mapColour)
{
    std::string hex = mapColour.size() == 7 ? mapColour.substr(1) : "ffffff";
    for (char& c : hex)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return "ff" + hex.substr(4, 2) + hex.substr(2, 2) + hex.substr(0, 2);
}

std::string exportKml(const ExportScene& scene)
{
    pugi::xml_document xml;
    pugi::xml_node declaration = xml.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node kml = xml.append_child("kml");
    kml.append_attribute("xmlns") = "http://www.opengis.net/kml/2.2";
    pugi::xml_node document = kml.append_child("Document");
    addText(document, "name", cp1252ToUtf8(scene.network->m_strName));
    addResult(document, scene);

    addIconStyle(document, "node", kNodeColour);
    addIconStyle(document, "node-aggregation", kAggregationColour);
    addIconStyle(document, "node-hazard", kHazardColour);
    std::set<std::string> linkStyles;
    for (const ExportLink& link : scene.links) {
        const std::string id = linkStyleId(link.drawn.strokeColor);
        if (!linkStyles.insert(id).second)
            continue;
        pugi::xml_node style = document.append_child("Style");
        style.append_attribute("id") = id.c_str();
        addText(style.append_child("LineStyle"), "color", kmlColour(link.drawn.strokeColor));
    }

    pugi::xml_node nodes = document.append_child("Folder");
    addText(nodes, "name", "Nodes");
    for (int i = 0; i < scene.network->nodeCount(); ++i)
        if (scene.network->node(i))
            addNode(nodes, scene, i);
    if (!scene.links.empty()) {
        pugi::xml_node links = document.append_child("Folder");
        addText(links, "name", "Links");
        for (const ExportLink& link : scene.links)
            addLink(links, link);
    }
    std::ostringstream out;
    xml.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}
