/*
 * Opens a vector file with GDAL and turns one of its layers into a CsvTable: a header record, then
 * a record for each feature that can be read. readOgrTable chooses the layer with nodeLayer and
 * gives it to LayerReader, which builds the header first, because that step settles which fields
 * and which transformation the features are read with. What goes wrong is added to the table's
 * problems, under number 0 when it concerns the layer as a whole. A file that GDAL does not open
 * gives no table at all.
 */
#include "exchange/ogrtable.h"

#include <memory>

#include <cpl_conv.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include "exchange/nodecolumns.h"
#include "exchange/ogrlibrary.h"

namespace {

bool isSpreadsheet(GDALDataset& dataset)
{
    const std::string driver = dataset.GetDriverName();
    return driver == "XLSX" || driver == "ODS" || driver == "XLS";
}

GDALDatasetUniquePtr openVector(const std::string& path)
{
    return GDALDatasetUniquePtr(GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY));
}

// Looks for a layer called "nodes" in any case, then for the first one with points or without
// geometry, and falls back to the first layer. With "links" (lines) and "stations" (points) it
// picks "stations". Null means that the dataset has no layer to offer.
OGRLayer* nodeLayer(GDALDataset& dataset)
{
    const int count = dataset.GetLayerCount();
    for (int i = 0; i < count; ++i)
        if (OGRLayer* layer = dataset.GetLayer(i); layer && EQUAL(layer->GetName(), "nodes"))
            return layer;
    for (int i = 0; i < count; ++i) {
        OGRLayer* layer = dataset.GetLayer(i);
        // Flattening drops the Z and M variants, so a layer of 3D points counts as points. A null
        // layer becomes wkbUnknown and is passed over.
        const OGRwkbGeometryType type = layer ? wkbFlatten(layer->GetGeomType()) : wkbUnknown;
        if (type == wkbPoint || type == wkbNone)
            return layer;
    }
    return count > 0 ? dataset.GetLayer(0) : nullptr;
}

// The fields GDAL's KML reader gives every placemark beside its data: how it is drawn and when.
bool isKmlDrawingField(const std::string& name)
{
    for (const char* field : {"description", "timestamp", "begin", "end", "altitudeMode", "tessellate",
                              "extrude", "visibility", "drawOrder", "icon"})
        if (name == field)
            return true;
    return false;
}

// A field's value as the text a table cell would hold.
std::string fieldText(OGRFeature& feature, int index)
{
    // Unset and null values both become an empty cell.
    if (!feature.IsFieldSetAndNotNull(index))
        return {};
    const OGRFieldDefn& field = *feature.GetFieldDefnRef(index);
    switch (field.GetType()) {
    case OFTInteger:
        if (field.GetSubType() == OFSTBoolean)
            return feature.GetFieldAsInteger(index) ? "1" : "0";
        return std::to_string(feature.GetFieldAsInteger(index));
    case OFTInteger64:
        return std::to_string(feature.GetFieldAsInteger64(index));
    case OFTReal:
        return formatCoordinate(feature.GetFieldAsDouble(index));
    default:
        return feature.GetFieldAsString(index);
    }
}

// Good for one read: readHeader appends to m_Fields and to the table, so a second call would list
// the fields twice.
class LayerReader {
public:
    LayerReader(OGRLayer& layer, CsvTable& table, bool kml) : m_Layer(layer), m_Table(table), m_Kml(kml) {}

    void read(int firstLine)
    {
        if (!readHeader())
            return;
        m_Layer.ResetReading();
        int line = firstLine;
        for (auto& feature : m_Layer) {
            // The header is one of the records, so exactly kCsvMaxRecords features fit; the
            // problem is reported when one more arrives.
            if (m_Table.records.size() > kCsvMaxRecords) {
                m_Table.problems.push_back({0, "more than " + std::to_string(kCsvMaxRecords) + " features"});
                return;
            }
            // The number goes up for a refused feature too, so problems keep pointing at the
            // feature's place in the layer.
            readFeature(*feature, line++);
        }
    }

private:
    bool readHeader()
    {
        const OGRFeatureDefn& definition = *m_Layer.GetLayerDefn();
        // Layers of lines or of unknown type also count here; readFeature then refuses their
        // features one by one unless they are points.
        m_HasPoints = definition.GetGeomFieldCount() > 0 && wkbFlatten(m_Layer.GetGeomType()) != wkbNone;
        CsvRecord header{0, {}};
        if (m_HasPoints) {
            if (!makeTransformation())
                return false;
            // Latitude comes first, and readFeature puts its two coordinates in the same order.
            header.fields = {nodeColumnHeader(NodeColumn::Latitude), nodeColumnHeader(NodeColumn::Longitude)};
        }
        for (int i = 0; i < definition.GetFieldCount(); ++i) {
            const std::string name = definition.GetFieldDefn(i)->GetNameRef();
            const auto column = nodeColumnFromHeader(name);
            // With points, the geometry gives the position.
            if ((m_HasPoints && (column == NodeColumn::Latitude || column == NodeColumn::Longitude))
                || (!column && m_Kml && isKmlDrawingField(name)))
                continue;
            // Remembers which fields made it into the header, in header order. readFeature goes
            // through this list alone, which keeps the cells under their columns.
            m_Fields.push_back(i);
            header.fields.push_back(name);
        }
        if (header.fields.size() > kCsvMaxFields) {
            m_Table.problems.push_back({0, "more than " + std::to_string(kCsvMaxFields) + " fields"});
            return false;
        }
        m_Table.records.push_back(std::move(header));
        return true;
    }

    // Leaves m_Transformation null when the layer is in WGS 84 already, which readFeature takes as
    // nothing to convert. False means that a problem has been recorded and no feature can be read.
    bool makeTransformation()
    {
        const OGRSpatialReference* source = m_Layer.GetSpatialRef();
        if (!source) {
            m_Table.problems.push_back(
                {0, "layer \"" + std::string(m_Layer.GetName())
                        + "\" has no coordinate system; name it with ogr2ogr -a_srs (EPSG:4326 for longitude "
                          "and latitude)"});
            return false;
        }
        // Works on a copy, since the layer owns its own reference system and the axis order is
        // changed next.
        OGRSpatialReference from(*source);
        from.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        OGRSpatialReference wgs84;
        wgs84.importFromEPSG(4326);
        wgs84.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        // Both systems have the same axis strategy by now; IsSame compares the axis mapping as
        // well, so setting it later could make equal systems look different.
        if (from.IsSame(&wgs84))
            return true;
        m_Transformation.reset(OGRCreateCoordinateTransformation(&from, &wgs84));
        if (!m_Transformation) {
            const char* name = from.GetName();
            m_Table.problems.push_back({0, "the coordinate system \"" + std::string(name ? name : "?")
                                               + "\" of layer \"" + m_Layer.GetName()
                                               + "\" cannot be transformed to WGS 84"});
            return false;
        }
        return true;
    }

    // The record is added as the last step, so a feature with a problem leaves no partial row
    // behind.
    void readFeature(OGRFeature& feature, int line)
    {
        CsvRecord record{line, {}};
        if (m_HasPoints) {
            const OGRGeometry* geometry = feature.GetGeometryRef();
            if (!geometry || geometry->IsEmpty())
                return m_Table.problems.push_back({line, "no geometry"});
            if (wkbFlatten(geometry->getGeometryType()) != wkbPoint)
                return m_Table.problems.push_back(
                    {line, "geometry " + std::string(geometry->getGeometryName()) + " is not a point"});
            // transform changes the point in place, so it gets a copy and the feature's geometry
            // stays as it was.
            OGRPoint point(*geometry->toPoint());
            if (m_Transformation && point.transform(m_Transformation.get()) != OGRERR_NONE)
                return m_Table.problems.push_back({line, "the point cannot be transformed to WGS 84"});
            // Y is the latitude here, with or without a transformation, because of the axis order
            // set in makeTransformation.
            record.fields = {formatCoordinate(point.getY()), formatCoordinate(point.getX())};
        }
        for (const int field : m_Fields) {
            std::string text = fieldText(feature, field);
            if (text.size() > kCsvMaxFieldBytes)
                return m_Table.problems.push_back(
                    {line, "field longer than " + std::to_string(kCsvMaxFieldBytes) + " bytes"});
            record.fields.push_back(std::move(text));
        }
        m_Table.records.push_back(std::move(record));
    }

    OGRLayer& m_Layer;
    CsvTable& m_Table;
    bool m_Kml;
    bool m_HasPoints = false;
    std::vector<int> m_Fields;
    std::unique_ptr<OGRCoordinateTransformation> m_Transformation;
};

} // namespace

std::optional<OgrTable> readOgrTable(const std::string& path)
{
    const OgrMessages quiet;
    // A sheet's first row names the columns, also when every cell of the sheet is text.
    const CPLConfigOptionSetter xlsxHeaders("OGR_XLSX_HEADERS", "FORCE", false);
    const CPLConfigOptionSetter odsHeaders("OGR_ODS_HEADERS", "FORCE", false);
    // Opened while both header options are in force; they return to their earlier values when the
    // function ends. Being declared after `quiet`, the dataset also closes before the error
    // handler is taken away.
    GDALDatasetUniquePtr dataset = openVector(path);
    if (!dataset)
        return std::nullopt;
    OgrTable result;
    if (isSpreadsheet(*dataset))
        result.rowWord = "row";
    OGRLayer* layer = nodeLayer(*dataset);
    if (!layer) {
        result.table.problems.push_back({0, "no layer"});
        return result;
    }
    result.escapedControls =
        EQUAL(dataset->GetDriverName(), "LIBKML") || EQUAL(dataset->GetDriverName(), "KML");
    // In a sheet, row 1 holds the column names, so the first feature is row 2. Elsewhere the
    // features themselves are counted, from 1.
    LayerReader(*layer, result.table, EQUAL(dataset->GetDriverName(), "LIBKML"))
        .read(isSpreadsheet(*dataset) ? 2 : 1);
    return result;
}
