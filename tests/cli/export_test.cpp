/*
 * Checks the export commands by writing a small project and a results file, exporting them, and
 * reading the output back with a JSON or XML parser or through import-nodes. The node table, the
 * project made from it and the results saved for that project's network build on each other, so
 * writeProjectAndResults comes first in each test. Expected values follow from that table and from
 * the row number used to fill the results. The last test covers requests that must be refused with
 * a fitting status and message.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "clifixture.h"
#include "exchange/csvexport.h"
#include "model/projectfile.h"
#include "model/veloradoc.h"
#include "results/resultsfile.h"

namespace {

class ExportCommands : public CliFixture {
protected:
    // Three nodes; the results hold two rows, the second with node 2 as aggregation node.
    void writeProjectAndResults()
    {
        // The table uses decimal commas, and the contacts of B are quoted because they contain the
        // column separator. A and C are both marked as aggregation nodes, which lets the tests
        // tell the project's flags from those of a result row.
        const std::string table = write("nodes.csv", "name;lat;lon;aggregation;surname;first name;contacts\n"
                                                     "A;52,5;13,25;ja;M\xC3\xBCller;Anna;Mobile:0171 123;\n"
                                                     "B;52,51;13,26;nein;;;\"Mobile:1; x@y.de\"\n"
                                                     "C;52,52;13,24;ja;;;\n");
        // A failing ASSERT leaves just this helper, not the test that called it, so later failures
        // in the test may be consequences of this one.
        ASSERT_EQ(run({"import-nodes", table, "--output", path("plan.rfp")}), ExitDone) << m_Err.str();

        CVeloraDoc doc;
        OnOpenDocument(doc, path("plan.rfp"));
        ResultsTable results(2, kResultsColumnCount);
        // Values depend on r so that the rows can be told apart: row 0 has node 0 as aggregation
        // node and a longest queue of 2, row 1 has node 2 and 3. On the command line these are
        // rows 1 and 2.
        for (arma::uword r = 0; r < 2; ++r) {
            results.set(r, ColumnApIndices, arma::mat(1, 1, arma::fill::value(static_cast<double>(r * 2))));
            results.set(r, ColumnLinkMetrics, arma::mat(3, 3, arma::fill::value(1.5)));
            results.set(r, ColumnLinkFlows, arma::mat(3, 3, arma::fill::zeros));
            results.set(r, ColumnFinalLongestQueue,
                        arma::mat(1, 1, arma::fill::value(2.0 + static_cast<double>(r))));
        }
        saveResultsFile(path("run.rfr"), results, arma::mat(arma::colvec{1.0, 2.0}),
                        *doc.GetCurrentNetwork());
    }
};

} // namespace

TEST_F(ExportCommands, CsvOfAProjectImportsBackToTheSameNodes)
{
    writeProjectAndResults();
    ASSERT_EQ(run({"export-csv", path("plan.rfp"), "--output", path("plan.csv")}), ExitDone) << m_Err.str();
    EXPECT_EQ(m_Out.str(), "wrote " + path("plan.csv") + "\n");
    ASSERT_EQ(run({"import-nodes", path("plan.csv"), "--output", path("again.rfp")}), ExitDone)
        << m_Err.str();

    CVeloraDoc first;
    CVeloraDoc second;
    OnOpenDocument(first, path("plan.rfp"));
    OnOpenDocument(second, path("again.rfp"));
    const CNetwork& a = *first.GetCurrentNetwork();
    const CNetwork& b = *second.GetCurrentNetwork();
    ASSERT_EQ(b.nodeCount(), 3);
    EXPECT_EQ(exportNodesCsv(a), exportNodesCsv(b));
    for (int i = 0; i < 3; ++i) {
        // Compared without a tolerance: the coordinate text in the CSV must carry enough digits to
        // give back the same double.
        EXPECT_EQ(a.node(i)->worldY(), b.node(i)->worldY());
        EXPECT_EQ(a.node(i)->metaData(), b.node(i)->metaData());
    }
    // Contacts keep the order of the table through every save and open.
    EXPECT_EQ(b.node(1)->metaData().value(kMetaKeyContacts), "Email:x@y.de;Mobile:1;");
    EXPECT_NE(read("plan.csv").find("Mobile:1;Email:x@y.de"), std::string::npos);
}

TEST_F(ExportCommands, GeoJsonOfAResultRow)
{
    writeProjectAndResults();
    ASSERT_EQ(run({"export-geojson", path("run.rfr"), "--row", "2", "--output", path("run.geojson")}),
              ExitDone)
        << m_Err.str();
    EXPECT_EQ(m_Out.str(), "wrote " + path("run.geojson") + "\nwrote " + path("run_links.geojson") + "\n");
    const auto json = nlohmann::json::parse(read("run.geojson"));
    const auto links = nlohmann::json::parse(read("run_links.geojson"));
    EXPECT_EQ(json["name"], "nodes");
    EXPECT_EQ(links["properties"], json["properties"]);
    // The result number counts from 1 as --row does, whereas the index of the aggregation node
    // below counts from 0: --row 2 is r = 1, whose node is 1 * 2 = 2, named C.
    EXPECT_EQ(json["properties"]["result"], 2);
    EXPECT_EQ(json["properties"]["rank"], 2.0);
    EXPECT_EQ(json["properties"]["finalLongestQueue"], 3.0);
    EXPECT_EQ(json["properties"]["aggregationNodes"], nlohmann::json::parse(R"([{"index":2,"name":"C"}])"));
    // GeoJSON puts longitude before latitude, the reverse of the table's columns.
    EXPECT_EQ(json["features"][0]["geometry"]["coordinates"], nlohmann::json::array({13.25, 52.5}));
    EXPECT_EQ(json["features"][0]["properties"]["aggregation"], false);
    EXPECT_EQ(json["features"][2]["properties"]["aggregation"], true);
    ASSERT_EQ(json["features"].size(), 3u);
    // Every pair is a good link without traffic: three grey lines.
    EXPECT_EQ(links["name"], "links");
    // Three nodes make 3 * 2 / 2 = 3 pairs, so a link appears once although the metric matrix
    // holds both directions. ASSERT guards the index below, which a const JSON array does not
    // check.
    ASSERT_EQ(links["features"].size(), 3u);
    EXPECT_EQ(links["features"][2]["properties"]["colour"], "#C0C0C0");

    // One layer, where asked, or on standard output.
    ASSERT_EQ(
        run({"export-geojson", path("run.rfr"), "--row=2", "--layer=links", "-o", path("lines.geojson")}),
        ExitDone);
    // With a single layer asked for, the output name is used as given, without the _links suffix,
    // and the content is byte for byte that of the pair's second file.
    EXPECT_EQ(read("lines.geojson"), read("run_links.geojson"));
    // Parsing the whole output succeeds only if no "wrote" line is mixed in and a single layer is
    // printed.
    ASSERT_EQ(run({"export-geojson", path("run.rfr"), "-o", "-"}), ExitDone);
    EXPECT_EQ(nlohmann::json::parse(m_Out.str())["name"], "nodes");
    EXPECT_FALSE(std::filesystem::exists(path("-")));
}

TEST_F(ExportCommands, GisFormatsOfAResultAgreeWithTheTableAndImportBack)
{
    writeProjectAndResults();
    ASSERT_EQ(run({"export-gis", path("run.rfr"), "--row", "2", "-o", path("run.shp")}), ExitDone)
        << m_Err.str();
    // A shapefile is a set of files sharing a stem and holds one kind of geometry, so nodes and
    // links become separate sets.
    for (const char* file : {"run.shp", "run.dbf", "run.prj", "run_links.shp", "run_links.dbf"})
        EXPECT_TRUE(std::filesystem::exists(path(file))) << file;
    // The ending .data names no format, so --format has to. The import below must then recognise
    // the file without help from its name.
    ASSERT_EQ(run({"export-gis", path("run.rfr"), "--row", "2", "--format", "gpkg", "-o", path("run.data")}),
              ExitDone);
    ASSERT_EQ(run({"export-csv", path("run.rfr"), "--row", "2", "-o", path("run.csv")}), ExitDone);
    // Every export of the result flags its aggregation node and lists the contacts alike.
    std::vector<std::string> tables;
    for (const char* file : {"run.shp", "run.data", "run.csv"}) {
        SCOPED_TRACE(file);
        ASSERT_EQ(run({"import-nodes", path(file), "-o", path("back.rfp")}), ExitDone) << m_Err.str();
        EXPECT_EQ(m_Err.str(), "");
        CVeloraDoc doc;
        OnOpenDocument(doc, path("back.rfp"));
        const CNetwork& net = *doc.GetCurrentNetwork();
        ASSERT_EQ(net.nodeCount(), 3);
        // A is an aggregation node in the project but not in result 2, so the exports must take
        // the flag from the result row.
        EXPECT_FALSE(net.node(0)->aggregation());
        EXPECT_TRUE(net.node(2)->aggregation());
        EXPECT_EQ(net.node(1)->metaData().value(kMetaKeyContacts), "Mobile:1;Email:x@y.de;");
        tables.push_back(exportNodesCsv(net));
    }
    // The shapefile and the GeoPackage must give the same table in full; the CSV is held to the
    // node checks inside the loop.
    EXPECT_EQ(tables[0], tables[1]);
}

TEST_F(ExportCommands, KmlOfAProjectNetwork)
{
    writeProjectAndResults();
    ASSERT_EQ(run({"export-kml", path("plan.rfp"), "--network", "Netzwerk_#1", "--output", path("plan.kml")}),
              ExitDone)
        << m_Err.str();
    pugi::xml_document kml;
    ASSERT_TRUE(kml.load_file(path("plan.kml").c_str()));
    const pugi::xpath_node_set placemarks = kml.select_nodes("/kml/Document/Folder/Placemark");
    ASSERT_EQ(placemarks.size(), 3u);
    // The second placemark is B, again with longitude first.
    EXPECT_STREQ(placemarks[1].node().child("Point").child_value("coordinates"), "13.26,52.51");
    EXPECT_STREQ(placemarks[2].node().child_value("styleUrl"), "#node-aggregation");
}

TEST_F(ExportCommands, RequestsTheFileCannotAnswer)
{
    writeProjectAndResults();
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const std::string out = path("x.geojson");
    // ExitUsage is for a request that is wrong whatever the file holds, ExitBadInput for a
    // well-formed one that the given file cannot meet. For example, --row 0 is never valid, while
    // --row 3 fails because this file has two results.
    const Case cases[] = {
        {{"export-geojson", path("plan.rfp")},
         ExitUsage,
         "give one project or results file and --output OUT"},
        {{"export-geojson", path("run.rfr"), "--row", "0", "--output", out},
         ExitUsage,
         "--row needs a result number from 1 on, not \"0\""},
        {{"export-geojson", path("run.rfr"), "--row", "3", "--output", out},
         ExitBadInput,
         "run.rfr holds results 1 to 2, not 3"},
        {{"export-geojson", path("plan.rfp"), "--row", "1", "--output", out},
         ExitBadInput,
         "a project holds no results; --row needs a results file (.rfr)"},
        {{"export-geojson", path("plan.rfp"), "--network", "Süd", "--output", out},
         ExitBadInput,
         "plan.rfp has no network \"Süd\""},
        {{"export-geojson", path("run.rfr"), "--network", "Nord", "--output", out},
         ExitBadInput,
         "run.rfr holds the results of network \"Netzwerk_#1\", not \"Nord\""},
        {{"export-geojson", path("nodes.csv"), "--output", out},
         ExitBadInput,
         "nodes.csv is neither a project nor a results file"},
        {{"export-kml", write("short.rfr", "\x03"), "--output", out}, ExitBadInput, ""},
        {{"export-geojson", path("run.rfr"), "--layer", "lines", "--output", out},
         ExitUsage,
         "--layer is nodes or links, not \"lines\""},
        {{"export-geojson", path("plan.rfp"), "--layer", "links", "--output", out},
         ExitBadInput,
         "the network shows no links; the links layer needs a result"},
        {{"export-gis", path("plan.rfp"), "--output", path("x.docx")},
         ExitUsage,
         "no vector format GDAL writes makes files ending in \".docx\"; name one with --format"},
        {{"export-gis", path("plan.rfp"), "--format", "Paper", "--output", out},
         ExitUsage,
         "\"Paper\" is no vector format GDAL writes (ogrinfo --formats lists them)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(run(c.args), c.status);
        EXPECT_NE(m_Err.str().find(c.message), std::string::npos) << m_Err.str();
    }
    // The refused requests share this output path, so one check after the loop shows that none of
    // them left a file there.
    EXPECT_FALSE(std::filesystem::exists(out));
}
