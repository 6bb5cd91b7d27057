/*
 * Turns an export scene into the bytes of vector files through GDAL, with all writing done in
 * memory. ogrWriteFormat and ogrFormatOfExtension settle the driver's name; ogrFiles takes that
 * name, has writeDataset fill one or two datasets inside a MemoryFolder by way of a LayerWriter,
 * and reads what the driver left there back into GisFile bytes. Refusals leave as ExportError
 * before any file is returned, so a caller gets the full set or nothing. The reasons quoted come
 * from GDAL's last error, which has to be read before another GDAL call replaces it.
 */
#include "exchange/ogrexport.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <sstream>
#include <type_traits>
#include <variant>

#include <cpl_string.h>
#include <cpl_vsi.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include "exchange/gisfields.h"
#include "exchange/nodecolumns.h"
#include "exchange/ogrlibrary.h"
#include "model/codepage.h"
#include "model/network.h"

namespace {

// A Shapefile's text fields hold at most this many bytes.
constexpr int kShapefileTextBytes = 254;

// Both capabilities count: some drivers read vectors but create nothing, others create rasters
// only.
bool writesVector(GDALDriver& driver)
{
    return CPLFetchBool(driver.GetMetadata(), GDAL_DCAP_VECTOR, false)
           && CPLFetchBool(driver.GetMetadata(), GDAL_DCAP_CREATE, false);
}

// Tries the drivers in the order of registration and stops at the first writer that passes, so of
// two drivers with the same extension the earlier one wins. The result is the driver's own
// spelling, which the exact comparisons with "XLSX" and "ESRI Shapefile" below depend on.
template <typename Test> std::optional<std::string> findWriter(Test test)
{
    // A lookup may come before any OgrMessages exists, and without registered drivers the loop
    // would find none.
    useOgrDrivers();
    GDALDriverManager& drivers = *GetGDALDriverManager();
    for (int i = 0; i < drivers.GetDriverCount(); ++i)
        if (GDALDriver* driver = drivers.GetDriver(i); driver && writesVector(*driver) && test(*driver))
            return std::string(driver->GetDescription());
    return std::nullopt;
}

bool isSpreadsheet(const std::string& format)
{
    return format == "XLSX" || format == "ODS";
}

// A fresh folder in GDAL's memory file system for one export, removed with all it holds.
class MemoryFolder {
public:
    MemoryFolder()
    {
        // Shared by the whole process and atomic, so exports running at the same time get
        // different folders: the first ends in 0, the next in 1.
        static std::atomic<int> next{0};
        m_strPath = "/vsimem/velora-export-" + std::to_string(next++);
    }
    ~MemoryFolder() { VSIRmdirRecursive(m_strPath.c_str()); }
    // A copy would remove the folder while the other object still uses it.
    MemoryFolder(const MemoryFolder&) = delete;
    MemoryFolder& operator=(const MemoryFolder&) = delete;

    std::string file(const std::string& name) const { return m_strPath + "/" + name; }

    // The names of its files, sorted.
    std::vector<std::string> names() const
    {
        // VSIReadDir hands its list to the caller; CPLStringList takes it over and frees it, and
        // treats a null list as empty.
        const CPLStringList list(VSIReadDir(m_strPath.c_str()));
        std::vector<std::string> names;
        names.reserve(static_cast<std::size_t>(list.size()));
        for (int i = 0; i < list.size(); ++i)
            names.emplace_back(list[i]);
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string m_strPath;
};

// Creates and fills the layers of one dataset. It keeps references to the dataset and the format
// name, so both must outlive it. Values are set by field index, so features have to be filled in
// the order in which the fields were added.
class LayerWriter {
public:
    LayerWriter(GDALDataset& dataset, const std::string& format) : m_Dataset(dataset), m_Format(format)
    {
        m_Wgs84.importFromEPSG(4326);
        // Makes x the longitude and y the latitude. By default GDAL follows the EPSG definition,
        // which puts latitude first, and the points built below would be taken the wrong way
        // round.
        m_Wgs84.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    }

    // The field order is name, then latitude and longitude for spreadsheets, then the list from
    // nodeGisFields. The running index `field` follows the same path, so nodeGisValues must give
    // its values in the sequence of nodeGisFields.
    void writeNodes(const ExportScene& scene)
    {
        OGRLayer& layer = create("nodes", wkbPoint);
        addField(layer, "name", OFTString);
        if (isSpreadsheet(m_Format)) {
            addField(layer, nodeColumnKey(NodeColumn::Latitude), OFTReal);
            addField(layer, nodeColumnKey(NodeColumn::Longitude), OFTReal);
        }
        // Serial numbers reach 4294967295, beyond a 32-bit field.
        const std::string serial = nodeColumnKey(NodeColumn::SerialNumber);
        // OGR has no boolean type; a flag is an integer field with a boolean subtype.
        for (const GisField& field : nodeGisFields())
            addField(layer, field.name,
                     field.type == GisType::Text ? OFTString
                     : field.name == serial      ? OFTInteger64
                                                 : OFTInteger,
                     field.type == GisType::Bool ? OFSTBoolean : OFSTNone);
        for (int i = 0; i < scene.network->nodeCount(); ++i) {
            const CNetworkNode* node = scene.network->node(i);
            if (!node)
                continue;
            OGRFeature feature(layer.GetLayerDefn());
            int field = 0;
            setText(feature, field++, node->name());
            if (isSpreadsheet(m_Format)) {
                feature.SetField(field++, node->latitude());
                feature.SetField(field++, node->longitude());
            }
            for (const GisValue& value : nodeGisValues(scene, i)) {
                // Text needs setText for its conversion and length check. Other values are widened
                // to 64 bits, so the same call serves both the 32-bit and the 64-bit fields.
                std::visit(
                    [&](const auto& v) {
                        using V = std::decay_t<decltype(v)>;
                        if constexpr (std::is_same_v<V, std::string>)
                            setText(feature, field, v);
                        else
                            feature.SetField(field, static_cast<GIntBig>(v));
                    },
                    value);
                ++field;
            }
            OGRPoint point(node->longitude(), node->latitude());
            add(layer, feature, point);
        }
    }

    // The numbers used with SetField are positions in this list of fields: 0 from, 1 to, 2
    // quality, 3 colour, 4 flow, 5 width. A field added in between shifts those after it. A
    // missing quality or flow stays unset, which keeps it apart from a real 0.
    void writeLinks(const ExportScene& scene)
    {
        OGRLayer& layer = create("links", wkbLineString);
        for (const char* name : {"from", "to"})
            addField(layer, name, OFTInteger);
        addField(layer, "quality", OFTReal);
        addField(layer, "colour", OFTString);
        addField(layer, "flow", OFTReal);
        addField(layer, "width", OFTReal);
        for (const ExportLink& link : scene.links) {
            OGRFeature feature(layer.GetLayerDefn());
            // With a negative `from`, neither end is written, so the two fields are set or unset
            // together.
            if (link.from >= 0) {
                feature.SetField(0, link.from);
                feature.SetField(1, link.to);
            }
            if (link.quality)
                feature.SetField(2, *link.quality);
            setText(feature, 3, link.drawn.strokeColor);
            if (link.flow)
                feature.SetField(4, *link.flow);
            feature.SetField(5, link.drawn.strokeWeight);
            OGRLineString line;
            line.addPoint(link.drawn.lng1, link.drawn.lat1);
            line.addPoint(link.drawn.lng2, link.drawn.lat2);
            add(layer, feature, line);
        }
    }

private:
    OGRLayer& create(const char* name, OGRwkbGeometryType type)
    {
        // A spreadsheet layer is made without coordinate system and geometry type, in step with
        // add, which then attaches no geometry.
        const bool flat = isSpreadsheet(m_Format);
        CPLStringList options;
        if (m_Format == "ESRI Shapefile") {
            options.SetNameValue("RESIZE", "YES"); // text fields shrink to what they hold
            options.SetNameValue("ENCODING", "UTF-8");
        }
        OGRLayer* layer =
            m_Dataset.CreateLayer(name, flat ? nullptr : &m_Wgs84, flat ? wkbNone : type, options.List());
        if (!layer)
            fail(std::string("cannot make the layer ") + name);
        // The dataset owns the layer, so the reference ends when the dataset is closed.
        return *layer;
    }

    void addField(OGRLayer& layer, const char* name, OGRFieldType type, OGRFieldSubType subtype = OFSTNone)
    {
        OGRFieldDefn field(name, type);
        field.SetSubType(subtype);
        // Starts at the full width so that the check in setText is what limits the length; the
        // RESIZE option narrows the column later.
        if (type == OFTString && m_Format == "ESRI Shapefile")
            field.SetWidth(kShapefileTextBytes);
        if (layer.CreateField(&field) != OGRERR_NONE)
            fail(std::string("cannot make the field ") + name);
    }

    void setText(OGRFeature& feature, int field, const std::string& cp1252)
    {
        // OGR expects UTF-8, and the limit applies to the converted bytes, not to the characters:
        // 130 times "ä" is 130 bytes in code page 1252 but 260 in UTF-8, which is more than 254
        // and refused.
        const std::string utf8 = cp1252ToUtf8(cp1252);
        if (m_Format == "ESRI Shapefile" && utf8.size() > static_cast<size_t>(kShapefileTextBytes))
            throw ExportError(std::string("a Shapefile holds at most ") + std::to_string(kShapefileTextBytes)
                              + " bytes in a field; " + feature.GetFieldDefnRef(field)->GetNameRef() + " \""
                              + utf8.substr(0, 20) + "...\" holds " + std::to_string(utf8.size()));
        feature.SetField(field, utf8.c_str());
    }

    void add(OGRLayer& layer, OGRFeature& feature, const OGRGeometry& geometry)
    {
        // SetGeometry stores a copy, so the caller's point or line may go out of scope afterwards.
        if (!isSpreadsheet(m_Format))
            feature.SetGeometry(&geometry);
        if (layer.CreateFeature(&feature) != OGRERR_NONE)
            fail("cannot write a feature");
    }

    // Must not return: create dereferences its layer pointer right after the null check that calls
    // this.
    [[noreturn]] void fail(const std::string& what) const
    {
        const char* reason = CPLGetLastErrorMsg();
        throw ExportError(m_Format + ": " + what
                          + (reason && *reason ? std::string(" (") + reason + ")" : ""));
    }

    GDALDataset& m_Dataset;
    const std::string& m_Format;
    OGRSpatialReference m_Wgs84;
};

// Writes the layers into one dataset at `file` (a memory file).
void writeDataset(GDALDriver& driver, const std::string& format, const std::string& file,
                  const ExportScene& scene, const std::vector<GisLayer>& layers)
{
    // Zero width, height and bands with an unknown data type is how GDAL is asked for a dataset
    // that holds vectors only.
    GDALDatasetUniquePtr dataset(driver.Create(file.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
    if (!dataset)
        throw ExportError(format + ": cannot make the file (" + CPLGetLastErrorMsg() + ")");
    LayerWriter writer(*dataset, format);
    for (const GisLayer layer : layers) {
        if (layer == GisLayer::Nodes)
            writer.writeNodes(scene);
        else
            writer.writeLinks(scene);
    }
    // Closing writes what the driver still holds; a failure shows as a reported error.
    CPLErrorReset();
    // The error state was cleared just before, so an error left over from writing the layers is
    // not mistaken for a failed close. From here on `writer` refers to a dataset that is gone and
    // must not be used.
    dataset.reset();
    if (CPLGetLastErrorType() >= CE_Failure)
        throw ExportError(format + ": cannot finish the file (" + CPLGetLastErrorMsg() + ")");
}

std::string memoryFileBytes(const std::string& file)
{
    vsi_l_offset length = 0;
    // FALSE leaves the buffer with the memory file system, so the bytes are copied out before
    // MemoryFolder removes the file. A file that is not there gives an empty string.
    const GByte* data = VSIGetMemFileBuffer(file.c_str(), &length, FALSE);
    return data ? std::string(reinterpret_cast<const char*>(data), static_cast<size_t>(length))
                : std::string();
}

} // namespace

std::optional<std::string> ogrWriteFormat(const std::string& name)
{
    return findWriter([&](GDALDriver& driver) { return EQUAL(driver.GetDescription(), name.c_str()); });
}

std::optional<std::string> ogrFormatOfExtension(const std::string& extension)
{
    // The dot is optional: ".shp" and "shp" ask for the same. Both sides of the comparison pass
    // through foldedCase.
    const std::string wanted = foldedCase(extension.starts_with(".") ? extension.substr(1) : extension);
    if (wanted.empty())
        return std::nullopt;
    return findWriter([&](GDALDriver& driver) {
        const char* extensions = driver.GetMetadataItem(GDAL_DMD_EXTENSIONS);
        // GDAL lists a driver's extensions in one string, separated by spaces. Each is compared
        // whole, so "db" does not match "dbf".
        std::istringstream list(extensions ? extensions : "");
        for (std::string known; list >> known;)
            if (foldedCase(known) == wanted)
                return true;
        return false;
    });
}

std::vector<GisFile> ogrFiles(const ExportScene& scene, const std::string& path, const std::string& format,
                              std::optional<GisLayer> layer)
{
    // Has to stand before the driver lookup, because its constructor registers the drivers.
    const OgrMessages quiet;
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(format.c_str());
    if (!driver || !writesVector(*driver))
        throw ExportError(format + " is no vector format GDAL writes");
    // Links asked for by name are an error when there are none; without a named layer they are
    // just left out below.
    if (layer == GisLayer::Links && !scene.hasLinks())
        throw ExportError("the network shows no links; the links layer needs a result");
    const bool toStandardOutput = path == "-";
    // Without a named layer the nodes are always written, and the links join them if the scene has
    // some and the target is a real path.
    std::vector<GisLayer> layers{layer.value_or(GisLayer::Nodes)};
    if (!layer && scene.hasLinks() && !toStandardOutput)
        layers.push_back(GisLayer::Links);

    std::filesystem::path target(path);
    if (toStandardOutput) {
        const char* extension = driver->GetMetadataItem(GDAL_DMD_EXTENSION);
        // Standard output has no file name, so one is made from the driver's main extension, such
        // as "nodes.gpkg".
        target = std::string("nodes") + (extension && *extension ? std::string(".") + extension : "");
    }
    // Lives to the end of the function, so the files are still there when they are read back, and
    // are removed also when an exception leaves early.
    const MemoryFolder folder;
    const std::string nodesFile = folder.file(target.filename().string());
    // Two layers in a format that holds one per file become two datasets: a target "plan.x" gives
    // "plan.x" and "plan_links.x".
    if (CPLFetchBool(driver->GetMetadata(), GDAL_DCAP_MULTIPLE_VECTOR_LAYERS, false) || layers.size() == 1) {
        writeDataset(*driver, format, nodesFile, scene, layers);
    } else {
        writeDataset(*driver, format, nodesFile, scene, {GisLayer::Nodes});
        writeDataset(*driver, format,
                     folder.file(target.stem().string() + "_links" + target.extension().string()), scene,
                     {GisLayer::Links});
    }

    std::vector<GisFile> files;
    // The folder is listed because one dataset can leave several files, as a Shapefile does with
    // .shp, .shx and .dbf. Each name gets the target's directory back in front.
    for (const std::string& name : folder.names())
        files.push_back({(target.parent_path() / name).string(), memoryFileBytes(folder.file(name))});
    if (toStandardOutput) {
        // How many files a driver makes is known only after writing, so this check cannot come
        // earlier.
        if (files.size() != 1)
            throw ExportError(format + " writes " + std::to_string(files.size())
                              + " files; standard output takes one, give a file name");
        files.front().path = "-";
    }
    return files;
}
