#pragma once
#include <optional>
#include <string>
#include <string_view>

class CNetworkNode;

// The columns of a node table, in the order the export writes them.
enum class NodeColumn {
    Name,
    Latitude,
    Longitude,
    BuildingType,
    Aggregation,
    SerialNumber,
    CustomerId,
    Surname,
    FirstName,
    Street,
    ZipCode,
    City,
    Contacts,
    StationAddress,
    Active,
};

inline constexpr int kNodeColumnCount = 15;

inline NodeColumn nodeColumnAt(int index)
{
    return static_cast<NodeColumn>(index);
}

// The English header the table export writes.
const char* nodeColumnHeader(NodeColumn column);
// The property name of the column in GeoJSON and KML ("serialNumber").
const char* nodeColumnKey(NodeColumn column);

// The column an English or German header or a property name of the exports names (case, blanks,
// "-" and "_" do not matter), also as a Shapefile cuts it to its first ten characters.
inline constexpr size_t kShapefileFieldNameLength = 10;
std::optional<NodeColumn> nodeColumnFromHeader(std::string_view utf8Header);

// The node's value for a column as model (Windows-1252) text, in the form the importer reads back.
// The name, address and contacts columns are cut out of the metadata record's packed values;
// contacts come in the order the node form lists them once the project has been opened.
std::string nodeColumnText(const CNetworkNode& node, NodeColumn column);

// Shortest text that reads back as exactly the same double.
std::string formatCoordinate(double value);
