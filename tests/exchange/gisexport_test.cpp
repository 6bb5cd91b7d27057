#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "exchange/exportscene.h"
#include "exchange/geojsonexport.h"
#include "exchange/kmlexport.h"
#include "model/veloradoc.h"

namespace {

// Two nodes north of the equator and east of Greenwich, so that a swapped pair shows at once.
class GisExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Net = m_Doc.GetCurrentNetwork();
        CNetworkNode* a = m_Doc.AddNode(*m_Net, 0, 52.5, 13.25, 0, 0);
        a->m_strName = "Z\xE4hler <1>";
        a->m_bAggregation = true;
        a->m_nBuildingType = 4;
        a->m_MetaData.SetAt(kMetaKeyName, "M\xFCller,Anna");
        m_Doc.AddNode(*m_Net, 1, 48.125, 11.5, 0, 0);
        m_Scene = sceneOfNetwork(*m_Net);
    }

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
    const auto json = nlohmann::json::parse(exportGeoJson(m_Scene));
    EXPECT_EQ(json["type"], "FeatureCollection");
    EXPECT_EQ(json["properties"]["network"], "Netzwerk_#1");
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
    EXPECT_EQ(p["aggregation"], true);
    EXPECT_EQ(p["hazard"], false);
    EXPECT_EQ(p["surname"], "M\xC3\xBCller");
    EXPECT_EQ(p["firstName"], "Anna");
    EXPECT_EQ(p["active"], "");
    EXPECT_FALSE(p.contains("latitude"));
    EXPECT_EQ(json["properties"]["aggregationNodes"].size(), 1u);
}

TEST_F(GisExport, GeoJsonLinksAndResultAsShown)
{
    addLink("#40ff00", 1.5, 1.5, 50.0);
    m_Scene.aggregationNodes = {1}; // a result overrides the nodes' own flags
    m_Scene.hazardNodes = {0};
    m_Scene.result = ExportResult{2, 3, 1.0, 4.25};
    const auto json = nlohmann::json::parse(exportGeoJson(m_Scene));
    const auto& props = json["properties"];
    EXPECT_EQ(props["result"], 3);
    EXPECT_EQ(props["results"], 3);
    EXPECT_EQ(props["rank"], 1.0);
    EXPECT_EQ(props["finalLongestQueue"], 4.25);
    EXPECT_EQ(props["aggregationNodes"], nlohmann::json::parse(R"([{"index":1,"name":"Node_#0"}])"));
    ASSERT_EQ(json["features"].size(), 3u);
    EXPECT_EQ(json["features"][0]["properties"]["aggregation"], false);
    EXPECT_EQ(json["features"][0]["properties"]["hazard"], true);
    const auto& line = json["features"][2];
    EXPECT_EQ(line["geometry"]["type"], "LineString");
    EXPECT_EQ(line["geometry"]["coordinates"], nlohmann::json::parse("[[13.25,52.5],[11.5,48.125]]"));
    EXPECT_EQ(line["properties"], nlohmann::json::parse(
        R"({"from":0,"to":1,"quality":1.5,"colour":"#40ff00","flow":50.0,"width":1.5})"));
}

TEST_F(GisExport, KmlHasOneStylePerLinkColourAndNodeKind)
{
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
    for (pugi::xml_node style : document.children("Style"))
        styles.push_back(style.attribute("id").value());
    EXPECT_EQ(styles, (std::vector<std::string>{"node", "node-aggregation", "node-hazard", "link-40ff00", "link-c0c0c0"}));
    EXPECT_STREQ(document.find_child_by_attribute("Style", "id", "link-c0c0c0").child("LineStyle").child_value("color"),
                 "ffc0c0c0");
    EXPECT_EQ(kmlColour("#40ff00"), "ff00ff40");

    const pugi::xpath_node_set nodes = document.select_nodes("Folder[name='Nodes']/Placemark");
    ASSERT_EQ(nodes.size(), 2u);
    const pugi::xml_node first = nodes[0].node();
    EXPECT_STREQ(first.child_value("name"), "Z\xC3\xA4hler <1>");
    EXPECT_STREQ(first.child_value("styleUrl"), "#node-aggregation");
    EXPECT_STREQ(first.child("Point").child_value("coordinates"), "13.25,52.5");
    EXPECT_STREQ(first.select_node("ExtendedData/Data[@name='serialNumber']/value").node().child_value(), "1");
    EXPECT_STREQ(nodes[1].node().child_value("styleUrl"), "#node-hazard");

    const pugi::xpath_node_set links = document.select_nodes("Folder[name='Links']/Placemark");
    ASSERT_EQ(links.size(), 3u);
    const pugi::xml_node last = links[2].node();
    EXPECT_STREQ(last.child_value("styleUrl"), "#link-40ff00");
    EXPECT_STREQ(last.child("Style").child("LineStyle").child_value("width"), "2");
    EXPECT_STREQ(last.child("LineString").child_value("coordinates"), "13.25,52.5 11.5,48.125");
    EXPECT_STREQ(last.select_node("ExtendedData/Data[@name='flow']/value").node().child_value(), "100");
}

TEST_F(GisExport, ResultLinksAreThoseTheMapDraws)
{
    m_Doc.AddNode(*m_Net, 2, 50.0, 12.0, 0, 0);
    ResultsTable table(1, kResultsColumnCount);
    table(0, ColumnApIndices) = arma::mat(1, 1, arma::fill::value(2.0));
    arma::mat metrics(3, 3, arma::fill::value(3.0));
    metrics(1, 0) = 1.0;
    metrics(0, 1) = 1.5;
    metrics(2, 1) = 1.8;
    arma::mat flows(3, 3, arma::fill::zeros);
    flows(1, 0) = 100.0;
    flows(0, 1) = 50.0;
    table(0, ColumnLinkMetrics) = metrics;
    table(0, ColumnLinkFlows) = flows;
    table(0, ColumnFinalLongestQueue) = arma::mat(1, 1, arma::fill::value(0.5));

    const ExportScene scene = sceneOfResult(table, arma::mat(1, 1, arma::fill::ones), 0, *m_Net);
    const auto json = nlohmann::json::parse(exportGeoJson(scene));
    ASSERT_EQ(json["features"].size(), 5u);
    // Pair (1, 0) carries traffic: scale colour of the better metric, width flow / data rate + 1.
    EXPECT_EQ(json["features"][3]["properties"], nlohmann::json::parse(
        R"({"from":1,"to":0,"quality":1.0,"colour":"#00ff00","flow":75.0,"width":1.75})"));
    EXPECT_EQ(json["features"][3]["geometry"]["coordinates"], nlohmann::json::parse("[[11.5,48.125],[13.25,52.5]]"));
    // Pair (2, 1) is a good link without traffic: grey; pair (2, 0) is neither and is not drawn.
    EXPECT_EQ(json["features"][4]["properties"]["colour"], "#C0C0C0");
    EXPECT_EQ(json["features"][4]["properties"]["width"], 1.0);
    EXPECT_EQ(json["properties"]["aggregationNodes"], nlohmann::json::parse(R"([{"index":2,"name":"Node_#1"}])"));

    // No metric below 10: the map shows the markings only.
    table(0, ColumnLinkMetrics).fill(12.0);
    EXPECT_TRUE(sceneOfResult(table, arma::mat(), 0, *m_Net).links.empty());

    table(0, ColumnLinkFlows) = arma::mat(2, 2, arma::fill::zeros);
    EXPECT_THROW(sceneOfResult(table, arma::mat(), 0, *m_Net), ExportError);
    table(0, ColumnLinkFlows) = flows;
    table(0, ColumnApIndices) = arma::mat(1, 1, arma::fill::value(3.0));
    EXPECT_THROW(sceneOfResult(table, arma::mat(), 0, *m_Net), ExportError);
}
