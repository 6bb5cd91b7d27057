#include "exchange/geojsonpoints.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "common/jsonshape.h"
#include "exchange/nodecolumns.h"

namespace {

using Json = nlohmann::json;

// Point features are five levels deep; deeper values can only be property values, which a node
// field never is. Bounding the depth bounds the parser's memory for hostile nesting.
constexpr int kMaxDepth = 16;
// A point feature holds four objects and arrays (itself, its geometry, its coordinates and its
// properties); twice that for each feature there may be leaves room for property values.
constexpr size_t kMaxContainers = 8 * kCsvMaxRecords;

// A member of an object; null when it is missing or the value is no object.
const Json& member(const Json& object, const char* key)
{
    static const Json none;
    if (!object.is_object())
        return none;
    const auto found = object.find(key);
    return found == object.end() ? none : *found;
}

// Text from the file in a message: as JSON writes it (control characters escaped), cut short.
std::string shown(const Json& value)
{
    const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    return text.size() <= 40 ? text : text.substr(0, 37) + "...";
}

// Old GeoJSON may name its coordinate system; only WGS 84 longitude/latitude is read.
bool isLonLat(const Json& crs)
{
    const Json& name = member(member(crs, "properties"), "name");
    if (!name.is_string())
        return false;
    const std::string& text = name.get_ref<const std::string&>();
    return text.find("CRS84") != std::string::npos || text.ends_with(":4326");
}

class FeatureReader {
public:
    explicit FeatureReader(CsvTable& table) : m_Table(table)
    {
        m_Table.records.push_back(
            {0, {nodeColumnHeader(NodeColumn::Latitude), nodeColumnHeader(NodeColumn::Longitude)}});
    }

    void read(const Json& feature, int number)
    {
        m_Number = number;
        if (member(feature, "type") != "Feature")
            return problem("not a Feature");
        const Json& geometry = member(feature, "geometry");
        if (geometry.is_null())
            return problem("no geometry");
        if (member(geometry, "type") != "Point")
            return problem("geometry " + shown(member(geometry, "type")) + " is not a point");
        const Json& coordinates = member(geometry, "coordinates");
        if (!coordinates.is_array() || coordinates.size() < 2 || !coordinates[0].is_number()
            || !coordinates[1].is_number())
            return problem("no longitude and latitude");
        CsvRecord record{
            number,
            {formatCoordinate(coordinates[1].get<double>()), formatCoordinate(coordinates[0].get<double>())}};
        const Json& properties = member(feature, "properties");
        if (!properties.is_null() && !properties.is_object())
            return problem("properties that are not an object");
        for (const auto& [key, value] : properties.items())
            if (!readProperty(record, key, value))
                return;
        m_Table.records.push_back(std::move(record));
    }

    // Records read before a later property widened the header get its empty cells; without a
    // name property every node gets the name a placed node gets.
    void finish()
    {
        std::vector<std::string>& names = header();
        if (std::none_of(names.begin(), names.end(),
                         [](const std::string& n) { return nodeColumnFromHeader(n) == NodeColumn::Name; }))
            names.push_back(nodeColumnHeader(NodeColumn::Name));
        for (CsvRecord& record : m_Table.records)
            record.fields.resize(names.size());
    }

private:
    std::vector<std::string>& header() { return m_Table.records.front().fields; }

    void problem(const std::string& reason) { m_Table.problems.push_back({m_Number, reason}); }

    bool readProperty(CsvRecord& record, const std::string& key, const Json& value)
    {
        const auto column = nodeColumnFromHeader(key);
        // The geometry gives the position; overlong names cannot be a node field.
        if (column == NodeColumn::Latitude || column == NodeColumn::Longitude
            || key.size() > kCsvMaxFieldBytes)
            return true;
        if (!column) {
            // Only the header needs it, to report it as left out (the first properties left out).
            if (header().size() < kCsvMaxFields)
                fieldIndex(key);
            return true;
        }
        const size_t index = fieldIndex(key);
        if (index == header().size()) {
            problem("more than " + std::to_string(kCsvMaxFields) + " properties");
            return false;
        }
        std::string text;
        if (value.is_string())
            text = value.get<std::string>();
        else if (value.is_boolean())
            text = value.get<bool>() ? "1" : "0";
        else if (value.is_number_integer())
            text = value.dump();
        else if (value.is_number())
            text = formatCoordinate(value.get<double>());
        else if (!value.is_null()) {
            problem("property " + shown(key) + " is neither text, a number nor a flag");
            return false;
        }
        if (text.size() > kCsvMaxFieldBytes) {
            problem("property " + shown(key) + " is longer than " + std::to_string(kCsvMaxFieldBytes)
                    + " bytes");
            return false;
        }
        record.fields.resize(header().size());
        record.fields[index] = std::move(text);
        return true;
    }

    // The column of a property; a new column when the name is new and there is room for it.
    size_t fieldIndex(const std::string& key)
    {
        std::vector<std::string>& names = header();
        const auto known = std::find(names.begin() + 2, names.end(), key);
        if (known != names.end())
            return static_cast<size_t>(known - names.begin());
        if (names.size() == kCsvMaxFields)
            return names.size();
        names.push_back(key);
        return names.size() - 1;
    }

    CsvTable& m_Table;
    int m_Number = 0;
};

} // namespace

bool looksLikeJson(std::string_view utf8)
{
    const size_t first = utf8.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && utf8[first] == '{';
}

CsvTable readGeoJsonPoints(std::string_view utf8)
{
    CsvTable table;
    const JsonShape shape = checkJsonShape(utf8, {kMaxDepth, kMaxContainers});
    if (shape == JsonShape::TooDeep || shape == JsonShape::TooManyContainers) {
        table.problems.push_back(
            {0, shape == JsonShape::TooDeep
                    ? "JSON nested deeper than " + std::to_string(kMaxDepth) + " levels"
                    : "more than " + std::to_string(kMaxContainers) + " JSON objects and arrays"});
        return table;
    }
    Json root;
    try {
        root = Json::parse(utf8);
    } catch (const Json::parse_error& e) {
        table.problems.push_back({0, "not valid JSON (byte " + std::to_string(e.byte) + ")"});
        return table;
    } catch (const Json::out_of_range&) {
        // The parser refuses a number beyond the range of a double, such as 1e999.
        table.problems.push_back({0, "not valid JSON (a number out of range)"});
        return table;
    }
    const Json& features = member(root, "features");
    const Json& crs = member(root, "crs");
    if (member(root, "type") != "FeatureCollection" || !features.is_array())
        table.problems.push_back({0, "not a GeoJSON FeatureCollection"});
    else if (!crs.is_null() && !isLonLat(crs))
        table.problems.push_back({0, std::string(kOtherCoordinateSystem)
                                         + shown(member(member(crs, "properties"), "name"))
                                         + "; only WGS 84 longitude and latitude can be read"});
    else if (features.empty())
        table.problems.push_back({0, "no features"});
    else if (features.size() > kCsvMaxRecords)
        table.problems.push_back({0, "more than " + std::to_string(kCsvMaxRecords) + " features"});
    if (!table.problems.empty())
        return table;
    FeatureReader reader(table);
    int number = 0;
    for (const Json& feature : features)
        reader.read(feature, ++number);
    reader.finish();
    return table;
}
