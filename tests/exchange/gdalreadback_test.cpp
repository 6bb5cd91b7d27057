// GIS tools read back what the exports write: GDAL's ogrinfo and ogr2ogr, when they are installed,
// open every export and see its layers, geometry types, WGS 84 in longitude/latitude order and
// typed fields; tables GDAL writes import again.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "exchange/csvexport.h"
#include "exchange/exportscene.h"
#include "exchange/geojsonexport.h"
#include "exchange/gisexport.h"
#include "exchange/kmlexport.h"
#include "exchange/nodeimport.h"
#include "model/safefile.h"
#include "model/veloradoc.h"

namespace {

// The static runs the command once per process, however many tests ask. The shell returns a
// non-zero status when it cannot find ogrinfo, so a missing tool and a failing one both count as
// not installed.
bool gdalInstalled()
{
    static const bool installed = std::system("ogrinfo --version >/dev/null 2>&1") == 0;
    return installed;
}

// Gives each test a directory, a document with two nodes and a scene with one link and a result.
// Tests write exports with write(), run GDAL on them with run() or ogrinfo(), and search the
// printed text with expectAll(). The scene refers to the nodes of m_Doc, so a name changed after
// SetUp still shows in an export; nodes added later need a new scene.
class GdalReadBack : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping returns from SetUp, and GoogleTest then leaves out the test body, so nothing
        // below runs without the tools.
        if (!gdalInstalled())
            GTEST_SKIP() << "GDAL (ogrinfo) is not installed";
        // The directory bears the test's name and is emptied first, so tests do not share files
        // and ogr2ogr does not meet output left by an earlier run.
        m_Dir = std::filesystem::path(VELORA_BINARY_DIR) / "gdal-tests"
                / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);

        // Two nodes north of the equator and east of Greenwich, so that a swapped pair shows at once.
        m_Net = m_Doc.GetCurrentNetwork();
        CNetworkNode* a = m_Doc.AddNode(*m_Net, 0, 52.5, 13.25, 0, 0);
        // Model text is Windows-1252: E4 is "ä", which the exports must write as the UTF-8 bytes
        // C3 A4.
        a->setName("Z\xE4hler");
        a->setAggregation(true);
        a->setSerialNumber(17);
        a->setMetaValue(kMetaKeyActive, "1");
        m_Doc.AddNode(*m_Net, 1, 48.125, 11.5, 0, 0);
        m_Scene = sceneOfNetwork(*m_Net);
        ExportLink link;
        // The ends are given latitude first, the reverse of the order the GIS formats write. They
        // repeat the positions of nodes 0 and 1 and must change with them.
        link.drawn = {52.5, 13.25, 48.125, 11.5, "#40ff00", 1.0, 1.5};
        link.from = 0;
        link.to = 1;
        link.quality = 1.25;
        link.flow = 50.0;
        m_Scene.links.push_back(link);
        // The index of the result counts from zero: this is the first of one.
        m_Scene.result = ExportResult{0, 1, 1.0, 2.5};
    }

    std::string path(const std::string& name) const { return (m_Dir / name).string(); }

    // The command's standard output and error; `status` its exit status.
    std::string run(const std::string& command, int* status = nullptr) const
    {
        std::string output;
        FILE* pipe = popen((command + " 2>&1").c_str(), "r");
        std::array<char, 4096> buffer{};
        // The pipe is tested before each read, so a failed popen gives empty output and the code
        // -1 instead of a read from null.
        for (size_t n; pipe && (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
            output.append(buffer.data(), n);
        const int code = pipe ? pclose(pipe) : -1;
        // Without a status pointer a non-zero exit fails the test and shows the output; a caller
        // that passes one judges the exit itself.
        if (status)
            *status = code;
        else
            EXPECT_EQ(code, 0) << command << "\n" << output;
        return output;
    }

    // Opens the file read-only and prints all layers with their features. The options stand before
    // the file name, and the quotes keep a path with spaces in one piece.
    std::string ogrinfo(const std::string& file, const std::string& options = "") const
    {
        return run("ogrinfo -ro -al " + options + " '" + path(file) + "'");
    }

    void write(const std::string& name, const std::string& text) const { writeFileSafely(path(name), text); }

    // Each part is searched for on its own, so neither order nor number of occurrences is tested.
    // A part that spans lines, such as a layer name with its geometry and count, ties those values
    // together.
    static void expectAll(const std::string& text, std::initializer_list<const char*> parts)
    {
        for (const char* part : parts)
            EXPECT_NE(text.find(part), std::string::npos) << "no \"" << part << "\" in\n" << text;
    }

    // The end of the coordinate system as ogrinfo prints it. EPSG:4326 defines latitude as its
    // first axis; the mapping "2,1" says that the data hold longitude first.
    static constexpr const char* kLonLat4326 = "ID[\"EPSG\",4326]]\nData axis to CRS axis mapping: 2,1";

    std::filesystem::path m_Dir;
    CVeloraDoc m_Doc;
    // Points into m_Doc, which owns the network and its nodes.
    CNetwork* m_Net = nullptr;
    ExportScene m_Scene;
};

} // namespace

TEST_F(GdalReadBack, GeoJsonLayersOpenAndConvertToShapefiles)
{
    // No layer is asked for and the scene has a result, so two files come back: run.geojson with
    // the nodes and run_links.geojson with the links.
    for (const GisFile& file : geoJsonFiles(m_Scene, path("run.geojson"), std::nullopt))
        writeFileSafely(file.path, file.text);
    expectAll(ogrinfo("run.geojson"),
              {"Layer name: nodes\nGeometry: Point\nFeature Count: 2\n", kLonLat4326, "name: String",
               "index: Integer", "buildingType: Integer", "aggregation: Integer(Boolean)",
               "serialNumber: Integer", "zipCode: String", "active: Integer(Boolean)",
               "hazard: Integer(Boolean)", "name (String) = Z\xC3\xA4hler", "serialNumber (Integer) = 17",
               "active (Integer(Boolean)) = 1", "POINT (13.25 52.5)"});
    expectAll(ogrinfo("run_links.geojson"),
              {"Layer name: links\nGeometry: Line String\nFeature Count: 1\n", kLonLat4326, "from: Integer",
               "quality: Real", "colour: String", "flow: Real", "width: Real",
               "LINESTRING (13.25 52.5,11.5 48.125)"});
    // A point shapefile takes the nodes, a line shapefile the links.
    for (const char* layer : {"run", "run_links"})
        run("ogr2ogr -f 'ESRI Shapefile' '" + path(std::string(layer) + ".shp") + "' '"
            + path(std::string(layer) + ".geojson") + "'");
    // The summary option leaves out the features, so only the layer's type and count can be looked
    // for here.
    expectAll(ogrinfo("run_links.shp", "-so"), {"Geometry: Line String", "Feature Count: 1"});
}

TEST_F(GdalReadBack, KmlFoldersAreTypedLayers)
{
    // Control characters and a NUL in stored text must not make the file unreadable.
    m_Net->node(1)->setName(std::string("B\x01\x1B\0x", 5));
    // The scene dates from SetUp but reads the name from the node, so the new name is exported.
    // Its explicit length of 5 keeps the NUL and the "x" behind it.
    write("run.kml", exportKml(m_Scene));
    const std::string info = ogrinfo("run.kml");
    expectAll(info,
              {"Layer name: Nodes", "Feature Count: 2", "Layer name: Links", "Feature Count: 1", kLonLat4326,
               "index: Integer", "serialNumber: Integer", "aggregation: Integer", "customerId: String",
               "quality: Real", "flow: Real", "serialNumber (Integer) = 17", "POINT (13.25 52.5)",
               "Name (String) = B\\x01\\x1b\\x00x", "LINESTRING (13.25 52.5,11.5 48.125)"});
    // run() merges standard error into the output, so a complaint is found here even when ogrinfo
    // exits with 0.
    EXPECT_EQ(info.find("ERROR"), std::string::npos) << info;
}

TEST_F(GdalReadBack, CsvOpensAsAPointLayer)
{
    // The open options name the two columns that make up the point and drop them from the
    // attributes. GDAL takes all other CSV columns as text unless told to detect types, hence a
    // serial number of type String.
    write("plan.csv", exportNodesCsv(*m_Net));
    expectAll(
        ogrinfo("plan.csv",
                "-oo X_POSSIBLE_NAMES=longitude -oo Y_POSSIBLE_NAMES=latitude -oo KEEP_GEOM_COLUMNS=NO"),
        {"Geometry: Point\nFeature Count: 2\n", "name: String", "serial number: String",
         "name (String) = Z\xC3\xA4hler", "POINT (13.25 52.5)"});
}

TEST_F(GdalReadBack, TablesGdalWritesImportAgain)
{
    write("nodes.geojson", exportGeoJson(m_Scene, GisLayer::Nodes));
    // AS_XY writes the position as the columns X and Y, names our own table does not use, so the
    // import has to know them as well.
    run("ogr2ogr -f CSV -lco GEOMETRY=AS_XY '" + path("xy.csv") + "' '" + path("nodes.geojson") + "'");
    run("ogr2ogr -f GeoJSON '" + path("gdal.geojson") + "' '" + path("nodes.geojson") + "'");
    // Written in a projected system, the GeoJSON names that system in its "crs" member, which is
    // what the refusal below quotes.
    run("ogr2ogr -f GeoJSON -t_srs EPSG:25832 '" + path("utm.geojson") + "' '" + path("nodes.geojson") + "'");
    for (const char* name : {"xy.csv", "gdal.geojson"}) {
        SCOPED_TRACE(name);
        CNetwork target;
        // The reader gets bytes and no file name, so it must tell CSV from GeoJSON by the content.
        const NodeImport import = readNodeTable(readFileBytes(path(name)), target, {});
        ASSERT_TRUE(import.ok()) << describeProblems(name, import.problems, import.rowWord);
        ASSERT_EQ(import.nodes.size(), 2u);
        EXPECT_EQ(import.nodes[0]->name(), "Z\xE4hler");
        EXPECT_NEAR(import.nodes[0]->longitude(), 13.25, 1e-12);
        EXPECT_NEAR(import.nodes[0]->latitude(), 52.5, 1e-12);
        EXPECT_EQ(import.nodes[0]->serialNumber(), 17);
        EXPECT_TRUE(import.nodes[0]->aggregation());
        EXPECT_EQ(import.nodes[0]->metaData().value(kMetaKeyActive), "1");
        EXPECT_TRUE(import.ignoredColumns.empty()); // the exports' own columns are no strangers
    }
    CNetwork target;
    const NodeImport projected = readNodeTable(readFileBytes(path("utm.geojson")), target, {});
    // Metres read as degrees would give nonsense positions, so the table is refused with one
    // problem for the whole file and not one per node.
    ASSERT_EQ(projected.problems.size(), 1u);
    EXPECT_EQ(
        projected.problems[0].reason,
        "coordinates in \"urn:ogc:def:crs:EPSG::25832\"; only WGS 84 longitude and latitude can be read");
}

namespace {

// Five nodes spread so that a spatially indexed format stores them in another order, with every
// field that a cut or lost field name would drop.
void addSurveyedNodes(CVeloraDoc& doc, CNetwork& network)
{
    const double positions[][2] = {
        {48.5, 11.25}, {48.0, 11.75}, {48.25, 11.0}, {48.75, 11.5}, {48.125, 11.875}};
    // The values depend on i, so rows that change places or fields that get lost alter the
    // exported table. Serial numbers run from 900 to 928 in steps of 7, odd nodes are aggregation
    // nodes, and nodes 0 and 3 of the five are active.
    for (int i = 0; i < 5; ++i) {
        CNetworkNode* node =
            doc.AddNode(network, network.nodeCount(), positions[i][0], positions[i][1], 0, 0);
        node->setSerialNumber(900 + 7 * i);
        node->setBuildingType(i % 5);
        node->setAggregation(i % 2 == 1);
        node->setMetaValue(kMetaKeyStationAddress, std::to_string(40 + i));
        node->setMetaValue(kMetaKeyActive, i % 3 == 0 ? "1" : "0");
        node->setMetaValue(kMetaKeyContacts, "Mobile:0171 " + std::to_string(i) + ";Email:n"
                                                 + std::to_string(i) + "@example.org");
        // One value packs street, zip code and city, separated by semicolons: for i = 0 it is
        // "Hauptstraße 0;85350;Freising". The literal is split after DF because the "e" would
        // otherwise be read as a further hex digit.
        node->setMetaValue(kMetaKeyAddress, "Hauptstra\xDF"
                                            "e " + std::to_string(i)
                                                + ";8535" + std::to_string(i) + ";Freising");
    }
}

} // namespace

TEST_F(GdalReadBack, EveryFormatGdalWritesImportsBackToTheSameNodes)
{
    // An unset flag is an empty cell in the node table but false in the GIS fields, so a GIS file
    // cannot bring "unset" back. With "0" both forms say the same.
    m_Net->node(1)->setMetaValue(kMetaKeyActive, "0"); // a flag, as the GIS fields hold it
    addSurveyedNodes(m_Doc, *m_Net);
    // Taken after the nodes were added, so that it holds all seven.
    const ExportScene scene = sceneOfNetwork(*m_Net);
    const std::string expected = exportNodesCsv(*m_Net);
    write("plan.geojson", exportGeoJson(scene, GisLayer::Nodes));
    write("plan.csv", expected);
    struct Case {
        const char* file;
        const char* gdalFormat; // converted by ogr2ogr from an export; null: our own export
        const char* from;       // the export converted: spreadsheets get the node table's text cells
    } cases[] = {{"gdal.gpkg", "GPKG", "plan.geojson"},
                 {"gdal.shp", "ESRI Shapefile", "plan.geojson"},
                 {"gdal.fgb", "FlatGeobuf", "plan.geojson"},
                 {"gdal.kml", "LIBKML", "plan.geojson"},
                 {"gdal.geojsonl", "GeoJSONSeq", "plan.geojson"},
                 {"gdal.xlsx", "XLSX", "plan.csv"},
                 {"gdal.ods", "ODS", "plan.csv"},
                 {"own.gpkg", nullptr, nullptr},
                 {"own.shp", nullptr, nullptr},
                 {"own.fgb", nullptr, nullptr},
                 {"own.xlsx", nullptr, nullptr},
                 {"own.kml", nullptr, nullptr}};
    // Each file is produced in one of two ways, by ogr2ogr from an export written above or by our
    // own writer, and then takes the same way back.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.gdalFormat)
            run(std::string("ogr2ogr -f '") + c.gdalFormat + "' '" + path(c.file) + "' '" + path(c.from)
                + "'");
        else
            for (const GisFile& file :
                 gisFiles(scene, path(c.file), gisFormatOf(path(c.file), std::nullopt), {}))
                writeFileSafely(file.path, file.text);
        CNetwork target;
        NodeImport import = readNodeFile(path(c.file), target, {});
        ASSERT_TRUE(import.ok()) << describeProblems(c.file, import.problems, import.rowWord);
        // The message is evaluated only when the expectation fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(import.ignoredColumns.empty()) << import.ignoredColumns.front();
        // The imported nodes move into a network of their own, because exportNodesCsv takes a
        // network; import.nodes holds only empty pointers afterwards.
        CNetwork back;
        for (auto& node : import.nodes)
            back.appendNode(std::move(node));
        // Comparing the whole text demands the old order of the nodes as well as equal values,
        // also from a format that stores them sorted by position.
        EXPECT_EQ(exportNodesCsv(back), expected);
    }
}

TEST_F(GdalReadBack, OtherCoordinateSystemsAreTransformedAndNoneIsRefusedByName)
{
    write("plan.geojson", exportGeoJson(m_Scene, GisLayer::Nodes));
    run("ogr2ogr -f GPKG -t_srs EPSG:25832 '" + path("utm.gpkg") + "' '" + path("plan.geojson") + "'");
    run("ogr2ogr -f GeoJSON -t_srs EPSG:3857 '" + path("mercator.geojson") + "' '" + path("plan.geojson")
        + "'");
    // readNodeFile transforms a GeoJSON file in another system, whereas readNodeTable, given only
    // the bytes, refuses one. The round trip through the projection costs some digits; 1e-8
    // degrees is about a millimetre on the ground.
    for (const char* name : {"utm.gpkg", "mercator.geojson"}) {
        SCOPED_TRACE(name);
        CNetwork target;
        const NodeImport import = readNodeFile(path(name), target, {});
        ASSERT_TRUE(import.ok()) << describeProblems(name, import.problems, import.rowWord);
        EXPECT_NEAR(import.nodes[0]->latitude(), 52.5, 1e-8);
        EXPECT_NEAR(import.nodes[0]->longitude(), 13.25, 1e-8);
    }
    run("ogr2ogr -f 'ESRI Shapefile' '" + path("bare.shp") + "' '" + path("plan.geojson") + "'");
    // A shapefile keeps its coordinate system in the .prj file beside it. Without that file the
    // coordinates remain readable, but nothing says what they mean, so the import must refuse to
    // guess.
    std::filesystem::remove(path("bare.prj"));
    CNetwork target;
    const NodeImport bare = readNodeFile(path("bare.shp"), target, {});
    ASSERT_EQ(bare.problems.size(), 1u);
    EXPECT_EQ(bare.problems[0].reason, "layer \"bare\" has no coordinate system; name it with ogr2ogr -a_srs "
                                       "(EPSG:4326 for longitude and latitude)");
}

TEST_F(GdalReadBack, FilesNoReaderTakesAreRefusedInOneLine)
{
    // The explicit lengths, 16 and 8, keep the NUL bytes; a plain literal would end at the first
    // one. XLSX and ODS files are ZIP archives too and are imported above, so the ZIP signature
    // alone is no ground for refusal.
    const struct {
        const char* name;
        std::string bytes;
        const char* kind;
    } files[] = {{"image.png", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), "binary data"},
                 {"archive.zip", std::string("PK\x03\x04\x14\0\0\0", 8), "a ZIP archive"},
                 {"page.xml", "<?xml version=\"1.0\"?><html/>", "an XML document"}};
    for (const auto& f : files) {
        write(f.name, f.bytes);
        CNetwork target;
        const NodeImport import = readNodeFile(path(f.name), target, {});
        ASSERT_EQ(import.problems.size(), 1u) << f.name;
        // The suggested command ends in the bare file name, although the reader was given the full
        // path.
        EXPECT_EQ(import.problems[0].reason,
                  std::string(f.kind)
                      + ", neither a node table (CSV, GeoJSON) nor a GIS file GDAL opens; convert "
                        "it with ogr2ogr -f GeoJSON nodes.geojson "
                      + f.name);
    }
}
