#include "exchange/nodeimport.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include "exchange/escapedtext.h"
#include "exchange/geojsonpoints.h"
#include "exchange/nodecells.h"
#include "exchange/nodecolumns.h"
#include "exchange/ogrtable.h"
#include "model/codepage.h"
#include "model/fieldchecks.h"
#include "model/metadatafields.h"
#include "model/network.h"
#include "model/networkvalues.h"
#include "model/safefile.h"
#include "model/veloradoc.h"
#include "model/visibletext.h"
#include "model/worldposition.h"

namespace {

// The exports' "index" column gives the order of the nodes, no field of theirs.
bool isIndexHeader(std::string_view name)
{
    return equalsNoCase(std::string(trimCell(name)), "index");
}

// Columns the GIS exports write beside the node fields: the order and the map's weak-node marking.
bool isExportColumn(std::string_view name)
{
    return isIndexHeader(name) || equalsNoCase(std::string(trimCell(name)), "hazard");
}

// A cell in a message: control characters shown as "\xNN", so that a table cannot drive a terminal.
std::string quoted(std::string_view text)
{
    return "\"" + visibleText(text) + "\"";
}

// How a message names a control character of a cell; the character itself would be invisible.
std::string controlCharacterName(char c)
{
    if (c == '\n' || c == '\r' || c == '\t')
        return "a line break or tab";
    char code[8];
    std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(static_cast<unsigned char>(c)));
    return std::string("the control character U+") + code;
}

// Contacts are stored in the order of the table, as the node form writes its list: then the
// form lists them in that order once the project has been saved and opened again. Entries are
// trimmed, empty ones dropped, and an entry without a type gets one.
std::string storedContacts(const std::string& cell)
{
    std::vector<ContactEntry> entries;
    for (ContactEntry entry : splitContacts(cell)) {
        entry.description = std::string(trimCell(entry.description));
        entry.address = std::string(trimCell(entry.address));
        if (!entry.description.empty() || !entry.address.empty())
            entries.push_back(std::move(entry));
    }
    std::reverse(entries.begin(), entries.end()); // splitContacts lists them back to front
    return joinContacts(entries);
}

// How a format holds control characters in text: as the escapes of escapedText (the CSV table and
// KML, as the exports write them), or as they are (JSON, GeoPackage and the other GIS formats).
enum class Controls { Escaped, Raw };

// Reads the data rows of a table against its header; collects every complaint.
class RowReader {
public:
    RowReader(const CNetwork& target, const BuildingTypeLabels& labels, Controls controls, NodeImport& result)
        : m_Target(target), m_Labels(labels), m_Controls(controls), m_Result(result)
    {
        for (const auto& node : target.nodes())
            if (node) {
                m_TakenNames.emplace(foldedCase(node->name()), 0);
                m_ExactNames.insert(node->name());
            }
    }

    // False when the header lacks a required column or names one twice.
    bool readHeader(const CsvRecord& header)
    {
        const size_t problemsBefore = m_Result.problems.size();
        m_Columns.assign(header.fields.size(), std::nullopt);
        std::map<NodeColumn, std::string> seen;
        for (size_t i = 0; i < header.fields.size(); ++i) {
            const std::string name(trimCell(header.fields[i]));
            const auto column = nodeColumnFromHeader(name);
            if (!column) {
                if (!isExportColumn(name))
                    m_Result.ignoredColumns.push_back(name);
                continue;
            }
            if (auto earlier = seen.find(*column); earlier != seen.end()) {
                problem(header.line, "columns " + quoted(earlier->second) + " and " + quoted(name)
                                         + " both give the " + nodeColumnHeader(*column));
                continue;
            }
            seen.emplace(*column, name);
            m_Columns[i] = column;
        }
        for (NodeColumn required : {NodeColumn::Name, NodeColumn::Latitude, NodeColumn::Longitude})
            if (!seen.count(required))
                problem(header.line, std::string("no column for the ") + nodeColumnHeader(required));
        return m_Result.problems.size() == problemsBefore;
    }

    void readRow(const CsvRecord& row)
    {
        m_Line = row.line;
        m_Cells.assign(kNodeColumnCount, std::string_view());
        for (size_t i = 0; i < row.fields.size(); ++i) {
            if (i >= m_Columns.size()) {
                if (!trimCell(row.fields[i]).empty()) {
                    problem(m_Line, "more fields than the header names (" + std::to_string(row.fields.size())
                                        + " instead of " + std::to_string(m_Columns.size()) + ")");
                    return;
                }
            } else if (m_Columns[i]) {
                m_Cells[static_cast<size_t>(*m_Columns[i])] = trimCell(row.fields[i]);
            }
        }
        const size_t problemsBefore = m_Result.problems.size();
        auto node = std::make_unique<CNetworkNode>();
        readPosition(*node);
        readNodeFields(*node);
        CMetaDataOb record = node->metaData();
        readMetaData(record);
        node->setMetaData(record);
        readName(*node);
        if (m_Result.problems.size() == problemsBefore)
            m_Result.nodes.push_back(std::move(node));
    }

    // Unnamed nodes get the name a placed node would get, also clear of the names in the table.
    void nameUnnamedNodes()
    {
        int k = 0;
        for (auto& node : m_Result.nodes) {
            if (!node->name().empty())
                continue;
            for (;; ++k) {
                char name[32];
                std::snprintf(name, sizeof name, "Node_#%d", k);
                if (m_ExactNames.insert(name).second) {
                    node->setName(name);
                    break;
                }
            }
        }
    }

private:
    std::string_view cell(NodeColumn column) const { return m_Cells[static_cast<size_t>(column)]; }
    void problem(int line, std::string reason) { m_Result.problems.push_back({line, std::move(reason)}); }

    std::optional<double> coordinate(NodeColumn column, double limit)
    {
        const std::string_view text = cell(column);
        const char* what = nodeColumnHeader(column);
        if (text.empty()) {
            problem(m_Line, std::string("missing ") + what);
            return std::nullopt;
        }
        const auto value = parseDecimalCell(text);
        if (!value) {
            problem(m_Line, std::string(what) + " " + quoted(text) + " is not a number");
            return std::nullopt;
        }
        if (*value < -limit || *value > limit) {
            problem(m_Line, std::string(what) + " " + std::string(text) + " is outside -"
                                + formatCoordinate(limit) + " to " + formatCoordinate(limit));
            return std::nullopt;
        }
        return value;
    }

    void readPosition(CNetworkNode& node)
    {
        const auto latitude = coordinate(NodeColumn::Latitude, kMaxMapLatitude);
        const auto longitude = coordinate(NodeColumn::Longitude, 180.0);
        if (!latitude || !longitude)
            return;
        const WorldPosition world = worldPositionOf(*latitude, *longitude);
        node.setLatitude(*latitude);
        node.setLongitude(*longitude);
        node.setWorldX(world.x);
        node.setWorldY(world.y);
    }

    void readNodeFields(CNetworkNode& node)
    {
        const int index = m_Target.nodeCount() + static_cast<int>(m_RowCount++);
        node.setSerialNumber(index + 1);
        if (const std::string_view serial = cell(NodeColumn::SerialNumber); !serial.empty()) {
            // The range and the digits the node form takes.
            if (const SerialNumberInput input = parseSerialNumber(std::string(serial));
                input.check == SerialNumberCheck::Accepted)
                node.setSerialNumber(storedSerialNumber(input.value));
            else
                problem(m_Line, "serial number " + quoted(serial) + " is not a whole number from "
                                    + std::to_string(kSerialNumberMin) + " to "
                                    + std::to_string(kSerialNumberMax));
        }
        if (const std::string_view flag = cell(NodeColumn::Aggregation); !flag.empty()) {
            if (const auto value = parseFlagCell(flag))
                node.setAggregation(*value);
            else
                problem(m_Line, "aggregation " + quoted(flag) + " is not 1/0, yes/no, ja/nein or true/false");
        }
        if (const std::string_view type = cell(NodeColumn::BuildingType); !type.empty()) {
            if (const auto value = buildingType(type))
                node.setBuildingType(*value);
            else
                problem(m_Line, "unknown building type " + quoted(type));
        }
    }

    std::optional<int> buildingType(std::string_view text) const
    {
        if (const auto index = parseIntegerCell(text))
            return *index >= 0 && *index < kBuildingTypeCount ? index : std::nullopt;
        const std::string wanted = utf8ToCp1252(text);
        for (int i = 0; i < kBuildingTypeCount; ++i)
            for (const std::string& label : m_Labels[static_cast<size_t>(i)])
                if (equalsNoCase(wanted, utf8ToCp1252(label)))
                    return i;
        return std::nullopt;
    }

    // The cell as model text; nothing when it holds what a record or a name cannot keep. In a format
    // that escapes control characters, a raw one is a broken or hand-made file.
    std::optional<std::string> text(NodeColumn column, const char* forbidden = "")
    {
        const std::string_view written = cell(column);
        const char* what = nodeColumnHeader(column);
        if (m_Controls == Controls::Escaped) {
            if (const auto control =
                    std::find_if(written.begin(), written.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x20; });
                control != written.end()) {
                problem(m_Line, std::string(what) + " holds " + controlCharacterName(*control));
                return std::nullopt;
            }
        }
        const std::string utf8 =
            m_Controls == Controls::Escaped ? unescapedText(written) : std::string(written);
        const std::string model = utf8ToCp1252(utf8);
        if (cp1252ToUtf8(model) != utf8) {
            problem(m_Line, std::string(what) + " " + quoted(written)
                                + " holds characters that Windows-1252 cannot store");
            return std::nullopt;
        }
        for (const char* c = forbidden; *c; ++c)
            if (model.find(*c) != std::string::npos) {
                problem(m_Line, std::string(what) + " " + quoted(written) + " must not contain "
                                    + quoted(std::string(1, *c)));
                return std::nullopt;
            }
        return model;
    }

    void readMetaData(CMetaDataOb& meta)
    {
        const auto customer = text(NodeColumn::CustomerId);
        const auto surname = text(NodeColumn::Surname, ",");
        const auto firstName = text(NodeColumn::FirstName);
        const auto street = text(NodeColumn::Street, ";");
        const auto zip = text(NodeColumn::ZipCode, ";");
        const auto city = text(NodeColumn::City);
        const auto contacts = text(NodeColumn::Contacts);
        const auto station = text(NodeColumn::StationAddress);
        if (station && station->find_first_not_of("0123456789") != std::string::npos)
            problem(m_Line,
                    "station address " + quoted(cell(NodeColumn::StationAddress)) + " may hold digits only");
        if (customer)
            meta.SetAt(kMetaKeyCustomerId, *customer);
        // Fields left empty keep the empty values of a new record.
        if (surname && firstName && !(surname->empty() && firstName->empty()))
            meta.SetAt(kMetaKeyName, joinName({*surname, *firstName}));
        if (street && zip && city && !(street->empty() && zip->empty() && city->empty()))
            meta.SetAt(kMetaKeyAddress, joinAddress({*street, *zip, *city}));
        if (contacts)
            meta.SetAt(kMetaKeyContacts, storedContacts(*contacts));
        if (station)
            meta.SetAt(kMetaKeyStationAddress, *station);
        if (const std::string_view active = cell(NodeColumn::Active); !active.empty()) {
            if (const auto value = parseFlagCell(active))
                meta.SetAt(kMetaKeyActive, *value ? "1" : "0");
            else
                problem(m_Line, "active " + quoted(active) + " is not 1/0, yes/no, ja/nein or true/false");
        }
    }

    void readName(CNetworkNode& node)
    {
        const auto name = text(NodeColumn::Name);
        if (!name || name->empty())
            return;
        const auto [entry, fresh] = m_TakenNames.emplace(foldedCase(*name), m_Line);
        if (!fresh) {
            problem(m_Line, "name " + quoted(cell(NodeColumn::Name)) + " is already used by "
                                + (entry->second == 0 ? std::string("a node of the network")
                                                      : "line " + std::to_string(entry->second)));
            return;
        }
        m_ExactNames.insert(*name);
        node.setName(*name);
    }

    const CNetwork& m_Target;
    const BuildingTypeLabels& m_Labels;
    Controls m_Controls;
    NodeImport& m_Result;
    std::vector<std::optional<NodeColumn>> m_Columns;
    std::vector<std::string_view> m_Cells;
    std::map<std::string, int> m_TakenNames; // folded name -> line that took it, 0 for the network
    std::set<std::string> m_ExactNames;
    size_t m_RowCount = 0;
    int m_Line = 0;
};

} // namespace

namespace {

// The exports number the nodes in an "index" column; formats that reorder their features (such as
// FlatGeobuf) then still give the nodes back in their order. A column that does not number every
// row leaves the order of the file.
void orderByIndex(CsvTable& table)
{
    if (table.records.size() < 2)
        return;
    const std::vector<std::string>& header = table.records.front().fields;
    const auto column = std::find_if(header.begin(), header.end(), isIndexHeader);
    if (column == header.end())
        return;
    const auto at = static_cast<size_t>(column - header.begin());
    std::vector<std::pair<int, CsvRecord>> rows;
    for (size_t i = 1; i < table.records.size(); ++i) {
        CsvRecord& record = table.records[i];
        const auto index =
            at < record.fields.size() ? parseIntegerCell(trimCell(record.fields[at])) : std::nullopt;
        if (!index)
            return;
        rows.emplace_back(*index, std::move(record));
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < rows.size(); ++i)
        table.records[i + 1] = std::move(rows[i].second);
}

NodeImport importRows(CsvTable table, const char* rowWord, Controls controls, const CNetwork& target,
                      const BuildingTypeLabels& labels)
{
    NodeImport result;
    result.rowWord = rowWord;
    result.problems = std::move(table.problems);
    RowReader reader(target, labels, controls, result);
    // A header line that could not be split is reported as such, not read from the line below it.
    const bool headerBroken = !table.records.empty() && !result.problems.empty()
                              && result.problems.front().line <= table.records.front().line;
    if (table.records.empty()) {
        if (result.problems.empty())
            result.problems.push_back({1, "no header line"});
    } else if (!headerBroken && reader.readHeader(table.records.front())) {
        if (result.problems.empty())
            orderByIndex(table);
        for (size_t i = 1; i < table.records.size(); ++i)
            reader.readRow(table.records[i]);
        if (table.records.size() == 1 && result.problems.empty())
            result.problems.push_back({table.records.front().line, "no nodes below the header line"});
    }
    reader.nameUnnamedNodes();
    std::stable_sort(result.problems.begin(), result.problems.end(),
                     [](const CsvProblem& a, const CsvProblem& b) { return a.line < b.line; });
    if (!result.problems.empty())
        result.nodes.clear();
    return result;
}

// Text this program's readers take: a byte order mark, or no NUL byte and no XML or record
// separator (GeoJSONSeq) in front.
bool isTableText(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        return true;
    if (bytes.substr(0, 65536).find('\0') != std::string_view::npos)
        return false;
    const size_t first = bytes.find_first_not_of(" \t\r\n");
    return first == std::string_view::npos || (bytes[first] != '<' && bytes[first] != '\x1E');
}

// GeoJSONSeq: one feature a line, so the first line is a whole object and another follows.
bool isJsonSequence(std::string_view bytes)
{
    const size_t first = bytes.find_first_not_of(" \t\r\n");
    const size_t lineEnd = bytes.find('\n');
    if (first == std::string_view::npos || bytes[first] != '{' || lineEnd == std::string_view::npos
        || lineEnd < first)
        return false;
    const size_t last = bytes.find_last_not_of(" \t\r", lineEnd - 1);
    const size_t next = bytes.find_first_not_of(" \t\r\n", lineEnd);
    return last != std::string_view::npos && bytes[last] == '}' && next != std::string_view::npos
           && bytes[next] == '{';
}

// What a file that no reader takes seems to be, for the refusal.
std::string kindOfFile(std::string_view bytes)
{
    if (bytes.starts_with("PK\x03\x04"))
        return "a ZIP archive";
    if (bytes.starts_with("%PDF"))
        return "a PDF document";
    const size_t first = bytes.find_first_not_of(" \t\r\n");
    if (first != std::string_view::npos && bytes[first] == '<')
        return "an XML document";
    return "binary data";
}

} // namespace

NodeImport readNodeTable(std::string_view bytes, const CNetwork& target, const BuildingTypeLabels& labels)
{
    const TableText text = decodeTableFile(bytes);
    if (text.problem) {
        CsvTable table;
        table.problems.push_back(*text.problem);
        return importRows(std::move(table), "line", Controls::Escaped, target, labels);
    }
    if (looksLikeJson(text.utf8))
        return importRows(readGeoJsonPoints(text.utf8), "feature", Controls::Raw, target, labels);
    return importRows(splitCsv(text.utf8), "line", Controls::Escaped, target, labels);
}

NodeImport readNodeFile(const std::string& path, const CNetwork& target, const BuildingTypeLabels& labels)
{
    const std::string bytes = readFileBytes(path, kCsvMaxBytes);
    std::optional<NodeImport> own;
    if (isTableText(bytes) && !isJsonSequence(bytes)) {
        own = readNodeTable(bytes, target, labels);
        // GeoJSON in another coordinate system is GDAL's to transform; the file has passed the
        // reader's bounds on its size and structure by then.
        const bool otherSystem = own->problems.size() == 1 && own->problems.front().line == 0
                                 && own->problems.front().reason.starts_with(kOtherCoordinateSystem);
        if (!otherSystem)
            return std::move(*own);
    }
    if (std::optional<OgrTable> table = readOgrTable(path))
        return importRows(std::move(table->table), table->rowWord,
                          table->escapedControls ? Controls::Escaped : Controls::Raw, target, labels);
    if (own)
        return std::move(*own);
    NodeImport refused;
    refused.problems.push_back(
        {0, kindOfFile(bytes)
                + ", neither a node table (CSV, GeoJSON) nor a GIS file GDAL opens; convert it "
                  "with ogr2ogr -f GeoJSON nodes.geojson "
                + fileNameOf(path)});
    return refused;
}

int applyNodeImport(CVeloraDoc& doc, CNetwork& network, NodeImport& import)
{
    if (!import.ok())
        return 0;
    int added = 0;
    for (auto& node : import.nodes) {
        doc.InsertNode(network, network.nodeCount(), std::move(node));
        ++added;
    }
    import.nodes.clear();
    return added;
}

std::string describeProblems(const std::string& fileName, const std::vector<CsvProblem>& problems,
                             const char* rowWord)
{
    std::string text;
    for (const CsvProblem& p : problems) {
        text += fileName;
        if (p.line > 0)
            text += std::string(" ") + rowWord + " " + std::to_string(p.line);
        text += ": " + p.reason + "\n";
    }
    return text;
}
