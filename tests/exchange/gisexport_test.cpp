/*
 * Exports a small network as GeoJSON and KML and reads the text back with nlohmann::json and
 * pugixml, so that structure and values are compared and not the layout of the text. SetUp makes
 * the scene from two nodes; a test then adds links, hazard nodes or a result to it before it
 * exports. Names and metadata are read from the nodes at export time, so changing a node after
 * SetUp still has an effect. One test builds its scene from a results table instead, to see which
 * links are drawn and which tables are refused.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "exchange/exportscene.h"
#include "exchange/geojsonexport.h"
#include "exchange/gisfields.h"
#include "exchange/kmlexport.h"
#include "model/codepage.h"
#include "model/veloradoc.h"

namespace {

// Whether a code point may stand in an XML 1.0 document.
bool isXmlChar(char32_t c)
{
    // Tab, line feed and carriage return are the only characters allowed below 0x20. The gaps
    // between the ranges leave out the surrogates D800 to DFFF and the code points FFFE and FFFF.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

// Every code point of UTF-8 text (a malformed sequence counts as 0, which is no XML character).
std::vector<char32_t> codePoints(std::string_view utf8)
{
    std::vector<char32_t> points;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte alone gives the length: below E0 two bytes, below F0 three, otherwise
        // four.
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The shift leaves the payload bits of the lead byte: 1F for two bytes, 0F for three, 07
        // for four. For C3 A4 that is 3, and 3 << 6 | 24 (hex) gives E4, "ä".
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k)
            c = (c << 6) | (i + k < utf8.size() ? static_cast<unsigned char>(utf8[i + k]) & 0x3F : 0);
        // A sequence cut off by the end of the text becomes 0, which isXmlChar refuses. The index
        // then passes the end and the loop stops.
        points.push_back(i + length <= utf8.size() ? c : 0);
        i += length;
    }
    return points;
}

// Every character the parser hands out, in text and attributes, is one that XML 1.0 allows:
// pugixml itself reads a character reference such as "&#01;" without complaint.
void expectXml10Text(pugi::xml_node node)
{
    for (pugi::xml_attribute attribute : node.attributes())
        for (char32_t c : codePoints(attribute.value()))
            EXPECT_TRUE(isXmlChar(c))
                << "U+" << std::hex << static_cast<unsigned>(c) << " in " << node.name();
    // An element has no value of its own; its text sits in a child node without a name, so the
    // message names the parent.
    for (char32_t c : codePoints(node.value()))
        EXPECT_TRUE(isXmlChar(c)) << "U+" << std::hex << static_cast<unsigned>(c) << " in "
                                  << node.parent().name();
    // Starting from the document, the recursion reaches every element and every piece of text.
    for (pugi::xml_node child : node.children())
        expectXml10Text(child);
}

// Two nodes north of the equator and east of Greenwich, so that a swapped pair shows at once.
class GisExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Net = m_Doc.GetCurrentNetwork();
        CNetworkNode* a = m_Doc.AddNode(*m_Net, 0, 52.5, 13.25, 0, 0);
        a->setName("Z\xE4hler <1>");
        a->setAggregation(true);
        a->setBuildingType(4);
        // The name field packs surname and first name with a comma between them; the exports must
        // split it into two fields.
        a->setMetaValue(kMetaKeyName, "M\xFCller,Anna");
        // The second node keeps its defaults, so the tests also see how unset values are written.
        m_Doc.AddNode(*m_Net, 1, 48.125, 11.5, 0, 0);
        m_Scene = sceneOfNetwork(*m_Net);
    }

    // Adds a link from node 0 to node 1. The ends are copied from the positions in SetUp, latitude
    // first, and must change with them. Colour and width belong to the drawn line, while quality
    // and flow only travel along as data.
    void addLink(const char* colour, double width, double quality, double flow)
    {
        ExportLink link;
        link.drawn = {52.5, 13.25, 48.125, 11.5, colour, 1.0, width};
        link.from = 0;
        link.to = 1;
        link.quality = quality;
        link.flow = flow;
        m_Scene.links.push_back(link);
    }

    CVeloraDoc m_Doc;
    CNetwork* m_Net = nullptr;
    ExportScene m_Scene;
};

} // namespace

TEST_F(GisExport, GeoJsonPointsCarryTheNodeInLongitudeLatitudeOrder)
{
    // One call gives one layer, as a complete document of its own.
    const auto json = nlohmann::json::parse(exportGeoJson(m_Scene, GisLayer::Nodes));
    EXPECT_EQ(json["type"], "FeatureCollection");
    EXPECT_EQ(json["name"], "nodes");
    EXPECT_EQ(json["properties"]["network"], "Netzwerk_#1");
    // Rank and the other result values appear only when the scene has a result.
    EXPECT_FALSE(json["properties"].contains("rank"));
    ASSERT_EQ(json["features"].size(), 2u);
    const auto& first = json["features"][0];
    EXPECT_EQ(first["type"], "Feature");
    EXPECT_EQ(first["geometry"]["type"], "Point");
    EXPECT_EQ(first["geometry"]["coordinates"], nlohmann::json::array({13.25, 52.5}));
    const auto& p = first["properties"];
    EXPECT_EQ(p["name"], "Z\xC3\xA4hler <1>");
    EXPECT_EQ(p["serialNumber"], 1);
    EXPECT_EQ(p["buildingType"], 4);
    // The comparison is typed: a JSON number 1 would not equal true, so a flag written as a number
    // fails here.
    EXPECT_EQ(p["aggregation"], true);
    EXPECT_EQ(p["hazard"], false);
    EXPECT_EQ(p["surname"], "M\xC3\xBCller");
    EXPECT_EQ(p["firstName"], "Anna");
    EXPECT_EQ(p["active"], false);
    // An unset text is written as an empty string, so every feature has the same fields.
    EXPECT_EQ(p["stationAddress"], "");
    // The position stands in the geometry alone and is not repeated among the properties.
    EXPECT_FALSE(p.contains("latitude"));
    // Without a result the list comes from the nodes' own flags, which only node 0 has set.
    EXPECT_EQ(json["properties"]["aggregationNodes"].size(), 1u);
}

TEST_F(GisExport, GeoJsonLinksAndResultAsShown)
{
    addLink("#40ff00", 1.5, 1.5, 50.0);
    m_Scene.aggregationNodes = {1}; // a result overrides the nodes' own flags
    m_Scene.hazardNodes = {0};
    // The index counts from zero, the exported "result" from one: index 2 of 3 is written as
    // result 3 of 3.
    m_Scene.result = ExportResult{2, 3, 1.0, 4.25};
    const auto json = nlohmann::json::parse(exportGeoJson(m_Scene, GisLayer::Nodes));
    const auto links = nlohmann::json::parse(exportGeoJson(m_Scene, GisLayer::Links));
    EXPECT_EQ(links["name"], "links");
    // Both layers carry the same description of the network and the result, so each file can be
    // understood without the other.
    EXPECT_EQ(links["properties"], json["properties"]);
    const auto& props = json["properties"];
    EXPECT_EQ(props["result"], 3);
    EXPECT_EQ(props["results"], 3);
    EXPECT_EQ(props["rank"], 1.0);
    EXPECT_EQ(props["finalLongestQueue"], 4.25);
    // The number in a default name is not the index of the node: node 1 is called "Node_#0".
    EXPECT_EQ(props["aggregationNodes"], nlohmann::json::parse(R"([{"index":1,"name":"Node_#0"}])"));
    ASSERT_EQ(json["features"].size(), 2u);
    // Node 0 still has its own flag set, but the list of the result names only node 1, and the
    // list wins.
    EXPECT_EQ(json["features"][0]["properties"]["aggregation"], false);
    EXPECT_EQ(json["features"][0]["properties"]["hazard"], true);
    ASSERT_EQ(links["features"].size(), 1u);
    const auto& line = links["features"][0];
    EXPECT_EQ(line["geometry"]["type"], "LineString");
    EXPECT_EQ(line["geometry"]["coordinates"], nlohmann::json::parse("[[13.25,52.5],[11.5,48.125]]"));
    EXPECT_EQ(line["properties"],
              nlohmann::json::parse(
                  R"({"from":0,"to":1,"quality":1.5,"colour":"#40ff00","flow":50.0,"width":1.5})"));
}

TEST_F(GisExport, KmlHasOneStylePerLinkColourAndNodeKind)
{
    // The first and third colour differ only in the case of their digits and must share one style.
    // Three links thus need two link styles, "link-40ff00" and "link-c0c0c0".
    addLink("#40ff00", 1.5, 1.5, 50.0);
    addLink("#C0C0C0", 1.0, 3.0, 0.0);
    addLink("#40FF00", 2.0, 1.6, 100.0);
    m_Scene.hazardNodes = {1};
    pugi::xml_document xml;
    const std::string text = exportKml(m_Scene);
    ASSERT_TRUE(xml.load_string(text.c_str())) << text;
    const pugi::xml_node document = xml.child("kml").child("Document");
    EXPECT_STREQ(xml.child("kml").attribute("xmlns").value(), "http://www.opengis.net/kml/2.2");

    std::vector<std::string> styles;
    // Only direct children of the document are visited, so the inline styles of the placemarks do
    // not count.
    for (pugi::xml_node style : document.children("Style"))
        styles.push_back(style.attribute("id").value());
    EXPECT_EQ(styles, (std::vector<std::string>{"node", "node-aggregation", "node-hazard", "link-40ff00",
                                                "link-c0c0c0"}));
    EXPECT_STREQ(document.find_child_by_attribute("Style", "id", "link-c0c0c0")
                     .child("LineStyle")
                     .child_value("color"),
                 "ffc0c0c0");
    // KML writes a colour as alpha, blue, green, red. The grey above reads the same in both
    // orders; 40ff00 does not and becomes ff, 00, ff, 40.
    EXPECT_EQ(kmlColour("#40ff00"), "ff00ff40");

    const pugi::xpath_node_set nodes = document.select_nodes("Folder[name='Nodes']/Placemark");
    ASSERT_EQ(nodes.size(), 2u);
    const pugi::xml_node first = nodes[0].node();
    EXPECT_STREQ(first.child_value("name"), "Z\xC3\xA4hler <1>");
    EXPECT_STREQ(first.child_value("styleUrl"), "#node-aggregation");
    EXPECT_STREQ(first.child("Point").child_value("coordinates"), "13.25,52.5");
    EXPECT_STREQ(
        first.select_node("ExtendedData/SchemaData[@schemaUrl='#node']/SimpleData[@name='serialNumber']")
            .node()
            .child_value(),
        "1");
    EXPECT_STREQ(nodes[1].node().child_value("styleUrl"), "#node-hazard");

    const pugi::xpath_node_set links = document.select_nodes("Folder[name='Links']/Placemark");
    ASSERT_EQ(links.size(), 3u);
    const pugi::xml_node last = links[2].node();
    EXPECT_STREQ(last.child_value("styleUrl"), "#link-40ff00");
    // The shared style is chosen by colour alone, so each link's width has to stand in a style
    // inside its own placemark.
    EXPECT_STREQ(last.child("Style").child("LineStyle").child_value("width"), "2");
    // Each point is longitude, comma, latitude, and a space separates the points. A space after
    // the comma would break the pair apart.
    EXPECT_STREQ(last.child("LineString").child_value("coordinates"), "13.25,52.5 11.5,48.125");
    EXPECT_STREQ(last.select_node("ExtendedData/SchemaData[@schemaUrl='#link']/SimpleData[@name='flow']")
                     .node()
                     .child_value(),
                 "100");
}

TEST_F(GisExport, ResultLinksAreThoseTheMapDraws)
{
    // The third node makes the network fit the 3 by 3 matrices below.
    m_Doc.AddNode(*m_Net, 2, 50.0, 12.0, 0, 0);
    ResultsTable table(1, kResultsColumnCount);
    // The table stores node indices as doubles, counted from zero: 2.0 is the node just added.
    table.set(0, ColumnApIndices, arma::mat(1, 1, arma::fill::value(2.0)));
    // Metrics and flows hold one value per direction, so both (1, 0) and (0, 1) describe the same
    // pair of nodes. Pair (2, 0) keeps 3.0 in both directions, and pair (2, 1) has one good
    // direction, 1.8.
    arma::mat metrics(3, 3, arma::fill::value(3.0));
    metrics(1, 0) = 1.0;
    metrics(0, 1) = 1.5;
    metrics(2, 1) = 1.8;
    arma::mat flows(3, 3, arma::fill::zeros);
    flows(1, 0) = 100.0;
    flows(0, 1) = 50.0;
    table.set(0, ColumnLinkMetrics, metrics);
    table.set(0, ColumnLinkFlows, flows);
    table.set(0, ColumnFinalLongestQueue, arma::mat(1, 1, arma::fill::value(0.5)));

    const ExportScene scene = sceneOfResult(table, arma::mat(1, 1, arma::fill::ones), 0, *m_Net);
    const auto json = nlohmann::json::parse(exportGeoJson(scene, GisLayer::Links));
    // Of the three pairs two are drawn, each as one line for both directions. The exported quality
    // is the lower of 1.0 and 1.5, and the flow the mean of 100 and 50, which is 75.
    ASSERT_EQ(json["features"].size(), 2u);
    // Pair (1, 0) carries traffic: scale colour of the better metric, width flow / data rate + 1.
    EXPECT_EQ(json["features"][0]["properties"],
              nlohmann::json::parse(
                  R"({"from":1,"to":0,"quality":1.0,"colour":"#00ff00","flow":75.0,"width":1.75})"));
    EXPECT_EQ(json["features"][0]["geometry"]["coordinates"],
              nlohmann::json::parse("[[11.5,48.125],[13.25,52.5]]"));
    // Pair (2, 1) is a good link without traffic: grey; pair (2, 0) is neither and is not drawn.
    EXPECT_EQ(json["features"][1]["properties"]["colour"], "#C0C0C0");
    // Without flow the width falls to its base of 1.
    EXPECT_EQ(json["features"][1]["properties"]["width"], 1.0);
    EXPECT_EQ(json["properties"]["aggregationNodes"],
              nlohmann::json::parse(R"([{"index":2,"name":"Node_#1"}])"));

    // No metric below 10: the map shows the markings only.
    table.set(0, ColumnLinkMetrics, arma::mat(3, 3, arma::fill::value(12.0)));
    // The flows of 100 and 50 are still in the table, so it is the metrics alone that keep the
    // links out.
    EXPECT_TRUE(sceneOfResult(table, arma::mat(), 0, *m_Net).links.empty());

    // A 2 by 2 matrix does not fit three nodes. The mismatch must raise an error before anything
    // is read beyond the matrix.
    table.set(0, ColumnLinkFlows, arma::mat(2, 2, arma::fill::zeros));
    EXPECT_THROW(sceneOfResult(table, arma::mat(), 0, *m_Net), ExportError);
    // The fitting flows are put back first, so that the next error can only come from the node
    // index: 3 is one past the last node.
    table.set(0, ColumnLinkFlows, flows);
    table.set(0, ColumnApIndices, arma::mat(1, 1, arma::fill::value(3.0)));
    EXPECT_THROW(sceneOfResult(table, arma::mat(), 0, *m_Net), ExportError);
}

TEST_F(GisExport, GeoJsonWritesOneLayerAFile)
{
    // Tells the files apart by the layer name inside them and not by their path.
    const auto nameOf = [](const GisFile& file) { return nlohmann::json::parse(file.text)["name"]; };
    // A network alone: its nodes, where asked.
    std::vector<GisFile> files = geoJsonFiles(m_Scene, "out/plan.geojson", std::nullopt);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].path, "out/plan.geojson");
    EXPECT_EQ(nameOf(files[0]), "nodes");
    // Asking for links that do not exist is an error; an empty file would look like a result
    // without usable links.
    EXPECT_THROW(geoJsonFiles(m_Scene, "out/plan.geojson", GisLayer::Links), ExportError);

    // A result (even one without usable links) or drawn links: the links beside the nodes.
    m_Scene.result = ExportResult{0, 1, 1.0, 2.0};
    files = geoJsonFiles(m_Scene, "out/run.geojson", std::nullopt);
    ASSERT_EQ(files.size(), 2u);
    // The suffix goes before the extension, and the nodes keep the path that was asked for.
    EXPECT_EQ(files[1].path, "out/run_links.geojson");
    EXPECT_EQ(nameOf(files[1]), "links");
    // The scene has a result but no links, so the layer is written with an empty list of features.
    EXPECT_TRUE(nlohmann::json::parse(files[1].text)["features"].empty());
    files = geoJsonFiles(m_Scene, "run.json", GisLayer::Links);
    ASSERT_EQ(files.size(), 1u);
    // A layer asked for by itself takes the given path unchanged, without the suffix.
    EXPECT_EQ(files[0].path, "run.json");
    EXPECT_EQ(nameOf(files[0]), "links");
    EXPECT_EQ(gisLayerFromName("links"), GisLayer::Links);
    // Layer names are matched with their case, and an unknown one gives no layer instead of a
    // default.
    EXPECT_EQ(gisLayerFromName("Nodes"), std::nullopt);
}

TEST_F(GisExport, KmlHasTypedSchemasInTheOrderOfKml22)
{
    addLink("#40ff00", 1.5, 1.5, 50.0);
    pugi::xml_document xml;
    // The exported text is a temporary that lives until the end of this statement. That is enough,
    // because load_string parses a copy of its own.
    ASSERT_TRUE(xml.load_string(exportKml(m_Scene).c_str()));
    const pugi::xml_node document = xml.child("kml").child("Document");
    std::vector<std::string> order;
    // Neighbours of the same name are counted once, so the number of styles does not matter. An
    // element that came back later, such as a style after the schemas, would appear a second time
    // and fail the comparison.
    for (pugi::xml_node child : document.children())
        if (order.empty() || order.back() != child.name())
            order.push_back(child.name());
    EXPECT_EQ(order, (std::vector<std::string>{"name", "Style", "ExtendedData", "Schema", "Folder"}));

    const pugi::xml_node schema = document.find_child_by_attribute("Schema", "id", "node");
    std::vector<std::string> fields;
    for (pugi::xml_node field : schema.children("SimpleField"))
        fields.push_back(std::string(field.attribute("name").value()) + ":"
                         + field.attribute("type").value());
    // The data values below are looked up by their position in this list: 2 is aggregation, 5
    // surname and 12 active.
    EXPECT_EQ(fields, (std::vector<std::string>{"index:int", "buildingType:int", "aggregation:bool",
                                                "serialNumber:int", "customerId:string", "surname:string",
                                                "firstName:string", "street:string", "zipCode:string",
                                                "city:string", "contacts:string", "stationAddress:string",
                                                "active:bool", "hazard:bool"}));
    EXPECT_STREQ(document.find_child_by_attribute("Schema", "id", "link")
                     .find_child_by_attribute("SimpleField", "name", "flow")
                     .attribute("type")
                     .value(),
                 "double");

    // A placemark: name, style, data in the schema's order, then the geometry.
    const pugi::xml_node placemark = document.child("Folder").child("Placemark");
    std::vector<std::string> parts;
    for (pugi::xml_node child : placemark.children())
        parts.push_back(child.name());
    EXPECT_EQ(parts, (std::vector<std::string>{"name", "styleUrl", "ExtendedData", "Point"}));
    std::vector<std::string> data;
    for (pugi::xml_node value : placemark.child("ExtendedData").child("SchemaData").children("SimpleData"))
        data.push_back(std::string(value.attribute("name").value()) + "=" + value.child_value());
    // Every field of the schema has a value element, even an empty one, or the positions used
    // below would shift. This has to stop the test on failure, since the lines after it index into
    // the list.
    ASSERT_EQ(data.size(), nodeGisFields().size());
    // Flags are written as 1 and 0, although the schema calls their type "bool".
    EXPECT_EQ(data[2], "aggregation=1");
    EXPECT_EQ(data[5], "surname=M\xC3\xBC"
                       "ller");
    EXPECT_EQ(data[12], "active=0");
}

TEST_F(GisExport, AnyStoredTextGivesValidJsonAndXml)
{
    std::string every;
    // The counter is an int because a byte could never reach 256. The text begins with a NUL and
    // also holds the markup characters "<", "&" and both quotes.
    for (int b = 0; b < 256; ++b)
        every += static_cast<char>(b);
    CNetworkNode& node = *m_Net->node(0);
    node.setName(every);
    node.setMetaValue(kMetaKeyCustomerId, "\x1B[31mK-1\x07");
    // The length of 6 covers the NUL and the 01 after the four letters.
    m_Net->setName(std::string("Netz\0\x01", 6));

    // JSON: control characters escaped, nothing cut at a NUL.
    const auto json = nlohmann::json::parse(exportGeoJson(m_Scene, GisLayer::Nodes));
    // Nothing is replaced in JSON: after parsing, the name must equal the full conversion of all
    // 256 bytes.
    EXPECT_EQ(json["features"][0]["properties"]["name"], cp1252ToUtf8(every));
    EXPECT_EQ(json["features"][0]["properties"]["customerId"], "\x1B[31mK-1\x07");
    EXPECT_EQ(json["properties"]["network"], std::string("Netz\0\x01", 6));

    // XML: control characters, which XML 1.0 forbids or a parser changes, are shown as "\xNN",
    // nothing cut at a NUL.
    const std::string kml = exportKml(m_Scene);
    // Markup characters may be written as named entities, but a numeric reference would hand the
    // control character back to the parser.
    EXPECT_EQ(kml.find("&#"), std::string::npos);
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_string(kml.c_str()));
    expectXml10Text(xml);
    std::string shown;
    // Builds the expected name byte by byte, on the same rule the export has to follow.
    for (const char c : every) {
        // The five bytes the code page leaves undefined are the C1 controls U+0081 and so on.
        const std::string utf8 = cp1252ToUtf8(std::string(1, c));
        const auto code = static_cast<unsigned char>(c);
        // Room for the four characters of an escape and the closing NUL.
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\x%02x", code);
        // Bytes 80 to 9F need the comparison, as most of them are printable: 80 becomes the euro
        // sign, E2 82 AC, whereas 81 becomes C2 81, a control.
        const bool control =
            code < 0x20 || code == 0x7F || (code <= 0x9F && utf8 == "\xC2" + std::string(1, c));
        // The backslash itself stays single here, because the "]" that follows it does not
        // complete an escape.
        shown += control ? escape : utf8;
    }
    const pugi::xml_node document = xml.child("kml").child("Document");
    EXPECT_EQ(document.child("Folder").child("Placemark").child_value("name"), shown);
    EXPECT_STREQ(document.child_value("name"), "Netz\\x00\\x01");
}
