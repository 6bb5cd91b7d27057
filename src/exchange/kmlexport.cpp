/*
 * Builds a KML document as a pugixml tree in memory and returns it as UTF-8 text. exportKml first
 * declares the shared parts (styles, result data, schemas), then adds a folder of node placemarks
 * and, if the scene has links, one of link placemarks. Placemarks refer to styles and schemas by
 * "#" and an id, so the ids made by the helpers must match the declared ones. Names and text
 * attributes from the model go through xmlText before they enter the tree.
 */
#include "exchange/kmlexport.h"

#include <cctype>
#include <set>
#include <sstream>
#include <string_view>
#include <variant>
#include <vector>

#include <pugixml.hpp>

#include "exchange/escapedtext.h"
#include "exchange/exportscene.h"
#include "exchange/gisfields.h"
#include "exchange/nodecolumns.h"
#include "model/codepage.h"
#include "model/network.h"

namespace {

// Marker colours of the three node kinds, in map notation.
constexpr const char* kNodeColour = "#3388ff";
constexpr const char* kAggregationColour = "#d03030";
constexpr const char* kHazardColour = "#ff8000";

// A node that shows both hazard and aggregation gets the hazard style, as that is tested first.
// The three ids returned here must be the ones exportKml passes to addIconStyle.
const char* nodeStyleId(const ExportScene& scene, int index)
{
    if (scene.showsHazard(index))
        return "node-hazard";
    return scene.showsAggregation(index) ? "node-aggregation" : "node";
}

// "#D03030" gives "link-d03030". Lower case makes colours that differ only in case share one
// style, and exportKml and addLink both take the id from here, so that references resolve.
std::string linkStyleId(const std::string& mapColour)
{
    std::string id = "link-";
    // An empty colour starts at 0 because substr(1) on an empty string throws; its id is then just
    // "link-".
    for (char c : mapColour.substr(mapColour.empty() ? 0 : 1))
        id += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return id;
}

// Model text as XML 1.0 may hold it: UTF-8, with the control characters written as "\xNN", which
// the import reads back as they were (XML forbids most of them, and a parser reads a carriage
// return as a line feed).
std::string xmlText(std::string_view cp1252)
{
    return escapedText(cp1252ToUtf8(cp1252));
}

// `text` is UTF-8 of this file's own making or from xmlText.
void addText(pugi::xml_node parent, const char* name, const std::string& text)
{
    parent.append_child(name).text().set(text.c_str());
}

void addIconStyle(pugi::xml_node document, const char* id, const char* colour)
{
    pugi::xml_node style = document.append_child("Style");
    style.append_attribute("id") = id;
    addText(style.append_child("IconStyle"), "color", kmlColour(colour));
}

// Takes latitude first but writes longitude first, the order KML wants: latitude 52.5 and
// longitude 13.4 put 13.4 in front. No space may follow the comma, since a space separates points.
std::string lonLat(double latitude, double longitude)
{
    return formatCoordinate(longitude) + "," + formatCoordinate(latitude);
}

// An untyped name and value, used for the document's own data; placemarks hold typed values
// through addSchemaData instead.
void addData(pugi::xml_node extended, const char* name, const std::string& text)
{
    pugi::xml_node data = extended.append_child("Data");
    data.append_attribute("name") = name;
    addText(data, "value", text);
}

// The typed fields of the link placemarks, in the order the placemarks hold them.
struct LinkField {
    const char* name;
    const char* type;
};

// The names must agree with those addLink writes, as SimpleData is matched to its schema field by
// name.
constexpr LinkField kLinkFields[] = {{"from", "int"},      {"to", "int"},      {"quality", "double"},
                                     {"colour", "string"}, {"flow", "double"}, {"width", "double"}};

const char* kmlType(GisType type)
{
    return type == GisType::Int ? "int" : type == GisType::Bool ? "bool" : "string";
}

pugi::xml_node addSchema(pugi::xml_node document, const char* id)
{
    pugi::xml_node schema = document.append_child("Schema");
    schema.append_attribute("name") = id;
    schema.append_attribute("id") = id;
    return schema;
}

void addSimpleField(pugi::xml_node schema, const char* name, const char* type)
{
    pugi::xml_node field = schema.append_child("SimpleField");
    field.append_attribute("type") = type;
    field.append_attribute("name") = name;
}

// SchemaData of a placemark; values are added in the order of the schema's fields.
pugi::xml_node addSchemaData(pugi::xml_node placemark, const char* schemaId)
{
    pugi::xml_node data = placemark.append_child("ExtendedData").append_child("SchemaData");
    // The joined string is a temporary; this works because pugixml copies the attribute value.
    data.append_attribute("schemaUrl") = (std::string("#") + schemaId).c_str();
    return data;
}

void addSimpleData(pugi::xml_node schemaData, const char* name, const std::string& text)
{
    pugi::xml_node data = schemaData.append_child("SimpleData");
    data.append_attribute("name") = name;
    data.text().set(text.c_str());
}

// A value of nodeGisValues() as SimpleData holds it.
struct SimpleDataText {
    std::string operator()(int number) const { return std::to_string(number); }
    std::string operator()(std::uint32_t number) const { return std::to_string(number); }
    std::string operator()(bool flag) const { return flag ? "1" : "0"; }
    std::string operator()(const std::string& text) const { return xmlText(text); }
};

// `index` must belong to an existing node; exportKml skips the empty slots before calling this.
void addNode(pugi::xml_node folder, const ExportScene& scene, int index)
{
    const CNetworkNode& node = *scene.network->node(index);
    pugi::xml_node placemark = folder.append_child("Placemark");
    addText(placemark, "name", xmlText(node.name()));
    addText(placemark, "styleUrl", std::string("#") + nodeStyleId(scene, index));
    pugi::xml_node data = addSchemaData(placemark, "node");
    const std::vector<GisValue> values = nodeGisValues(scene, index);
    // Pairs value k with field k, which holds only while nodeGisFields() and nodeGisValues() list
    // the same attributes in the same order.
    for (size_t k = 0; k < values.size(); ++k)
        addSimpleData(data, nodeGisFields()[k].name, std::visit(SimpleDataText(), values[k]));
    addText(placemark.append_child("Point"), "coordinates", lonLat(node.latitude(), node.longitude()));
}

void addLink(pugi::xml_node folder, const ExportLink& link)
{
    pugi::xml_node placemark = folder.append_child("Placemark");
    addText(placemark, "styleUrl", "#" + linkStyleId(link.drawn.strokeColor));
    // The shared style gives the colour; the width follows the traffic and is the link's own.
    pugi::xml_node line = placemark.append_child("Style").append_child("LineStyle");
    // Same colour as in the shared style, since both pass strokeColor through kmlColour.
    addText(line, "color", kmlColour(link.drawn.strokeColor));
    addText(line, "width", formatCoordinate(link.drawn.strokeWeight));
    pugi::xml_node data = addSchemaData(placemark, "link");
    // A negative `from` means the link has no node numbers to give, and then both ends are left
    // out.
    if (link.from >= 0) {
        addSimpleData(data, "from", std::to_string(link.from));
        addSimpleData(data, "to", std::to_string(link.to));
    }
    // A missing quality or flow is left out rather than written as 0, so a reader can tell "no
    // value" from a real zero.
    if (link.quality)
        addSimpleData(data, "quality", formatCoordinate(*link.quality));
    addSimpleData(data, "colour", link.drawn.strokeColor);
    if (link.flow)
        addSimpleData(data, "flow", formatCoordinate(*link.flow));
    addSimpleData(data, "width", formatCoordinate(link.drawn.strokeWeight));
    pugi::xml_node geometry = placemark.append_child("LineString");
    // Lets the line follow the ground instead of cutting straight through it.
    addText(geometry, "tessellate", "1");
    addText(geometry, "coordinates",
            lonLat(link.drawn.lat1, link.drawn.lng1) + " " + lonLat(link.drawn.lat2, link.drawn.lng2));
}

void addResult(pugi::xml_node document, const ExportScene& scene)
{
    pugi::xml_node extended = document.append_child("ExtendedData");
    // Without a result the four entries are left out, but the list of aggregation nodes below is
    // still written.
    if (scene.result) {
        // Rows count from 0 in the scene and from 1 in the file: row 0 of 5 is written as result 1
        // of 5.
        addData(extended, "result", std::to_string(scene.result->row + 1));
        addData(extended, "results", std::to_string(scene.result->rowCount));
        addData(extended, "rank", formatCoordinate(scene.result->rank));
        addData(extended, "finalLongestQueue", formatCoordinate(scene.result->finalLongestQueue));
    }
    std::string names;
    // Joins the names in node order, as in "A, B". Node slots can be empty, hence the null test
    // before a node's name is read. With no aggregation node the entry is still written, with an
    // empty value.
    for (int i = 0; i < scene.network->nodeCount(); ++i)
        if (scene.network->node(i) && scene.showsAggregation(i))
            names += (names.empty() ? "" : ", ") + xmlText(scene.network->node(i)->name());
    addData(extended, "aggregationNodes", names);
}

} // namespace

// KML orders a colour as alpha, blue, green, red, so the pairs are reversed behind an opaque "ff":
// "#3388ff" becomes "ffff8833". Text that is not seven characters long, such as an empty colour,
// becomes opaque white, which also keeps the substr calls within range.
std::string kmlColour(const std::string& mapColour)
{
    std::string hex = mapColour.size() == 7 ? mapColour.substr(1) : "ffffff";
    for (char& c : hex)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return "ff" + hex.substr(4, 2) + hex.substr(2, 2) + hex.substr(0, 2);
}

// `scene.network` must be set, as it is used without a check. Each call builds its own tree, and
// the scene is only read.
std::string exportKml(const ExportScene& scene)
{
    pugi::xml_document xml;
    pugi::xml_node declaration = xml.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node kml = xml.append_child("kml");
    kml.append_attribute("xmlns") = "http://www.opengis.net/kml/2.2";
    // The order of KML 2.2: the document's name, styles, extended data, schemas, then its folders.
    pugi::xml_node document = kml.append_child("Document");
    addText(document, "name", xmlText(scene.network->name()));

    addIconStyle(document, "node", kNodeColour);
    addIconStyle(document, "node-aggregation", kAggregationColour);
    addIconStyle(document, "node-hazard", kHazardColour);
    std::set<std::string> linkStyles;
    for (const ExportLink& link : scene.links) {
        const std::string id = linkStyleId(link.drawn.strokeColor);
        // Many links share a colour, so only the first link with an id adds the style; a second
        // style with the same id would make the references ambiguous.
        if (!linkStyles.insert(id).second)
            continue;
        pugi::xml_node style = document.append_child("Style");
        style.append_attribute("id") = id.c_str();
        addText(style.append_child("LineStyle"), "color", kmlColour(link.drawn.strokeColor));
    }
    addResult(document, scene);
    pugi::xml_node nodeSchema = addSchema(document, "node");
    for (const GisField& field : nodeGisFields())
        addSimpleField(nodeSchema, field.name, kmlType(field.type));
    // Without links neither this schema nor the folder below is written, so the document holds no
    // empty link layer.
    if (!scene.links.empty()) {
        pugi::xml_node linkSchema = addSchema(document, "link");
        for (const LinkField& field : kLinkFields)
            addSimpleField(linkSchema, field.name, field.type);
    }

    pugi::xml_node nodes = document.append_child("Folder");
    addText(nodes, "name", "Nodes");
    // Skipped slots leave gaps in the numbers, as each node keeps its own slot as "index": with
    // slot 1 empty, the nodes are 0 and 2.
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
    // The encoding has to stay the one named in the declaration above.
    xml.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}
