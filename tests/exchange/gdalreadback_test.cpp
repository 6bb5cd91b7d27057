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
#include "exchange/kmlexport.h"
#include "exchange/nodeimport.h"
#include "model/safefile.h"
#include "model/veloradoc.h"

namespace {

bool gdalInstalled()
{
    static const bool installed = std::system("ogrinfo --version >/dev/null 2>&1") == 0;
    return installed;
}

class GdalReadBack : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!gdalInstalled())
            GTEST_SKIP() << "GDAL (ogrinfo) is not installed";
        m_Dir = std::filesystem::path(VELORA_BINARY_DIR) / "gdal-tests"
                / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);

        // Two nodes north of the equator and east of Greenwich, so that a swapped pair shows at once.
        m_Net = m_Doc.GetCurrentNetwork();
        CNetworkNode* a = m_Doc.AddNode(*m_Net, 0, 52.5, 13.25, 0, 0);
        a->m_strName = "Z\xE4hler";
        a->m_bAggregation = true;
        a->m_nSerialNumber = 17;
        a->m_MetaData.SetAt(kMetaKeyActive, "1");
        m_Doc.AddNode(*m_Net, 1, 48.125, 11.5, 0, 0);
        m_Scene = sceneOfNetwork(*m_Net);
        ExportLink link;
        link.drawn = {52.5, 13.25, 48.125, 11.5, "#40ff00", 1.0, 1.5};
        link.from = 0;
        link.to = 1;
        link.quality = 1.25;
        link.flow = 50.0;
        m_Scene.links.push_back(link);
        m_Scene.result = ExportResult{0, 1, 1.0, 2.5};
    }

    std::string path(const std::string& name) const { return (m_Dir / name).string(); }

    // The command's standard output and error; `status` its exit status.
    std::string run(const std::string& command, int* status = nullptr) const
    {
        std::string output;
        FILE* pipe = popen((command + " 2>&1").c_str(), "r");
        std::array<char, 4096> buffer{};
        for (size_t n; pipe && (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
            output.append(buffer.data(), n);
        const int code = pipe ? pclose(pipe) : -1;
        if (status)
            *status = code;
        else
            EXPECT_EQ(code, 0) << command << "\n" << output;
        return output;
    }

    std::string ogrinfo(const std::string& file, const std::string& options = "") const
    {
        return run("ogrinfo -ro -al " + options + " '" + path(file) + "'");
    }

    void write(const std::string& name, const std::string& text) const { writeFileSafely(path(name), text); }

    static void expectAll(const std::string& text, std::initializer_list<const char*> parts)
    {
        for (const char* part : parts)
            EXPECT_NE(text.find(part), std::string::npos) << "no \"" << part << "\" in\n" << text;
    }

    static constexpr const char* kLonLat4326 = "ID[\"EPSG\",4326]]\nData axis to CRS axis mapping: 2,1";

    std::filesystem::path m_Dir;
    CVeloraDoc m_Doc;
    CNetwork* m_Net = nullptr;
    ExportScene m_Scene;
};

} // namespace

TEST_F(GdalReadBack, GeoJsonLayersOpenAndConvertToShapefiles)
{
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
    expectAll(ogrinfo("run_links.shp", "-so"), {"Geometry: Line String", "Feature Count: 1"});
}

TEST_F(GdalReadBack, KmlFoldersAreTypedLayers)
{
    // Control characters and a NUL in stored text must not make the file unreadable.
    m_Net->node(1)->m_strName = std::string("B\x01\x1B\0x", 5);
    write("run.kml", exportKml(m_Scene));
    const std::string info = ogrinfo("run.kml");
    expectAll(info, {"Layer name: Nodes", "Feature Count: 2", "Layer name: Links", "Feature Count: 1",
                     kLonLat4326, "index: Integer", "serialNumber: Integer", "aggregation: Integer",
                     "customerId: String", "quality: Real", "flow: Real", "serialNumber (Integer) = 17",
                     "POINT (13.25 52.5)", "Name (String) = B\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDx",
                     "LINESTRING (13.25 52.5,11.5 48.125)"});
    EXPECT_EQ(info.find("ERROR"), std::string::npos) << info;
}

TEST_F(GdalReadBack, CsvOpensAsAPointLayer)
{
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
    run("ogr2ogr -f CSV -lco GEOMETRY=AS_XY '" + path("xy.csv") + "' '" + path("nodes.geojson") + "'");
    run("ogr2ogr -f GeoJSON '" + path("gdal.geojson") + "' '" + path("nodes.geojson") + "'");
    run("ogr2ogr -f GeoJSON -t_srs EPSG:25832 '" + path("utm.geojson") + "' '" + path("nodes.geojson") + "'");
    for (const char* name : {"xy.csv", "gdal.geojson"}) {
        SCOPED_TRACE(name);
        CNetwork target;
        const NodeImport import = readNodeTable(readFileBytes(path(name)), target, {});
        ASSERT_TRUE(import.ok()) << describeProblems(name, import.problems, import.rowWord);
        ASSERT_EQ(import.nodes.size(), 2u);
        EXPECT_EQ(import.nodes[0]->m_strName, "Z\xE4hler");
        EXPECT_NEAR(import.nodes[0]->m_dLongitude, 13.25, 1e-12);
        EXPECT_NEAR(import.nodes[0]->m_dLatitude, 52.5, 1e-12);
        EXPECT_EQ(import.nodes[0]->m_nSerialNumber, 17);
        EXPECT_TRUE(import.nodes[0]->m_bAggregation);
        EXPECT_EQ(import.nodes[0]->m_MetaData.value(kMetaKeyActive), "1");
        std::vector<std::string> ignored = import.ignoredColumns;
        std::sort(ignored.begin(), ignored.end());
        EXPECT_EQ(ignored, (std::vector<std::string>{"hazard", "index"}));
    }
    CNetwork target;
    const NodeImport projected = readNodeTable(readFileBytes(path("utm.geojson")), target, {});
    ASSERT_EQ(projected.problems.size(), 1u);
    EXPECT_EQ(
        projected.problems[0].reason,
        "coordinates in \"urn:ogc:def:crs:EPSG::25832\"; only WGS 84 longitude and latitude can be read");
}
