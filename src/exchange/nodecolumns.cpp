#include "exchange/nodecolumns.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>
#include <vector>

#include "model/codepage.h"
#include "model/fieldchecks.h"
#include "model/metadatafields.h"
#include "model/network.h"

namespace {

struct ColumnNames {
    NodeColumn column;
    const char* header;
    const char* key;
    std::vector<const char*> aliases; // further English and German names, UTF-8
};

// "x" and "y" are the columns GDAL writes for the points of a layer saved as CSV.
const std::array<ColumnNames, kNodeColumnCount>& columnNames()
{
    static const std::array<ColumnNames, kNodeColumnCount> names{{
        {NodeColumn::Name, "name", "name", {"node name", "node", "Knotenname", "Knoten"}},
        {NodeColumn::Latitude, "latitude", "latitude", {"lat", "y", "Breitengrad", "Breite"}},
        {NodeColumn::Longitude,
         "longitude",
         "longitude",
         {"lon", "lng", "long", "x", "Längengrad", "Laengengrad", "Länge", "Laenge"}},
        {NodeColumn::BuildingType,
         "building type",
         "buildingType",
         {"building", "Gebäudetyp", "Gebaeudetyp", "Gebäudeart", "Gebaeudeart"}},
        {NodeColumn::Aggregation, "aggregation", "aggregation", {"aggregation node", "Aggregationsknoten"}},
        {NodeColumn::SerialNumber,
         "serial number",
         "serialNumber",
         {"serial", "serial no", "Seriennummer", "Serien-Nr"}},
        {NodeColumn::CustomerId,
         "customer id",
         "customerId",
         {"customer", "customer number", "Kundennummer", "Kunden-ID", "Kunden-Nr"}},
        {NodeColumn::Surname, "surname", "surname", {"last name", "family name", "Nachname", "Familienname"}},
        {NodeColumn::FirstName, "first name", "firstName", {"given name", "forename", "Vorname"}},
        {NodeColumn::Street, "street", "street", {"Straße", "Strasse"}},
        {NodeColumn::ZipCode,
         "zip code",
         "zipCode",
         {"zip", "postcode", "postal code", "PLZ", "Postleitzahl"}},
        {NodeColumn::City, "city", "city", {"town", "Ort", "Stadt", "Wohnort"}},
        {NodeColumn::Contacts, "contacts", "contacts", {"contact", "Kontakte", "Kontakt"}},
        {NodeColumn::StationAddress, "station address", "stationAddress", {"station", "Stationsadresse"}},
        {NodeColumn::Active, "active", "active", {"aktiv"}},
    }};
    return names;
}

// Header text as it is compared: Windows-1252 without blanks, "-" and "_".
std::string headerKey(std::string_view utf8)
{
    std::string key;
    for (char c : utf8ToCp1252(utf8))
        if (c != ' ' && c != '-' && c != '_' && c != '\t')
            key += c;
    return key;
}

// A packed value that lacks its separator is still exported whole, in its first field.
PersonName exportedName(const std::string& value)
{
    return value.find(',') == std::string::npos ? PersonName{value, {}} : splitName(value);
}

PostalAddress exportedAddress(const std::string& value)
{
    return value.find(';') == std::string::npos ? PostalAddress{value, {}, {}} : splitAddress(value);
}

// Contacts in the order the node form lists them once the project is opened: a value that a
// project load normalised (every entry closed by ";") holds them back to front, a value written
// by the form or the import holds them in order.
std::string exportedContacts(const std::string& value)
{
    std::vector<ContactEntry> entries = splitContacts(value);
    if (value.empty() || value.back() != ';')
        std::reverse(entries.begin(), entries.end());
    return joinContacts(entries);
}

} // namespace

const char* nodeColumnHeader(NodeColumn column)
{
    return columnNames()[static_cast<size_t>(column)].header;
}

const char* nodeColumnKey(NodeColumn column)
{
    return columnNames()[static_cast<size_t>(column)].key;
}

std::optional<NodeColumn> nodeColumnFromHeader(std::string_view utf8Header)
{
    // The names' keys are made once: a GeoJSON feature may have a million properties to look up.
    static const std::vector<std::pair<std::string, NodeColumn>> keys = [] {
        std::vector<std::pair<std::string, NodeColumn>> all;
        for (const ColumnNames& names : columnNames()) {
            all.emplace_back(headerKey(names.header), names.column);
            for (const char* alias : names.aliases)
                all.emplace_back(headerKey(alias), names.column);
        }
        return all;
    }();
    const std::string key = headerKey(utf8Header);
    for (const auto& [name, column] : keys)
        if (equalsNoCase(key, name))
            return column;
    // A Shapefile keeps ten characters of a field name: "serialNumb" is the serial number.
    if (utf8Header.size() != kShapefileFieldNameLength)
        return std::nullopt;
    const std::string cut(utf8Header);
    const auto cutMatches = [&](std::string_view name) {
        return name.size() > kShapefileFieldNameLength
               && equalsNoCase(cut, std::string(name.substr(0, kShapefileFieldNameLength)));
    };
    for (const ColumnNames& names : columnNames()) {
        if (cutMatches(names.header) || cutMatches(names.key))
            return names.column;
        for (const char* alias : names.aliases)
            if (cutMatches(alias))
                return names.column;
    }
    return std::nullopt;
}

std::string formatCoordinate(double value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string nodeColumnText(const CNetworkNode& node, NodeColumn column)
{
    const CMetaDataOb& meta = node.metaData();
    switch (column) {
    case NodeColumn::Name:
        return node.name();
    case NodeColumn::Latitude:
        return formatCoordinate(node.latitude());
    case NodeColumn::Longitude:
        return formatCoordinate(node.longitude());
    case NodeColumn::BuildingType:
        return std::to_string(node.buildingType());
    case NodeColumn::Aggregation:
        return node.aggregation() ? "1" : "0";
    case NodeColumn::SerialNumber:
        return formatSerialNumber(node.serialNumber());
    case NodeColumn::CustomerId:
        return meta.value(kMetaKeyCustomerId);
    case NodeColumn::Surname:
        return exportedName(meta.value(kMetaKeyName)).surname;
    case NodeColumn::FirstName:
        return exportedName(meta.value(kMetaKeyName)).firstName;
    case NodeColumn::Street:
        return exportedAddress(meta.value(kMetaKeyAddress)).street;
    case NodeColumn::ZipCode:
        return exportedAddress(meta.value(kMetaKeyAddress)).zipCode;
    case NodeColumn::City:
        return exportedAddress(meta.value(kMetaKeyAddress)).city;
    case NodeColumn::Contacts:
        return exportedContacts(meta.value(kMetaKeyContacts));
    case NodeColumn::StationAddress:
        return meta.value(kMetaKeyStationAddress);
    case NodeColumn::Active:
        return meta.value(kMetaKeyActive);
    }
    return {};
}
