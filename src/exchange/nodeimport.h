#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/csvtext.h"
#include "model/buildingtype.h"

class CNetwork;
class CNetworkNode;
class CVeloraDoc;

// Every label a building type may be given in a table, in any language (UTF-8), by index.
using BuildingTypeLabels = std::array<std::vector<std::string>, kBuildingTypeCount>;

// The outcome of reading a node table for one network: either nodes that are ready to be added,
// or the problems that keep the table out of the project. Nothing is taken half.
struct NodeImport {
    std::vector<std::unique_ptr<CNetworkNode>> nodes; // empty whenever problems were found
    std::vector<CsvProblem> problems;                 // in line order
    std::vector<std::string> ignoredColumns;          // headers that name no node field
    const char* rowWord = "line";                     // what a problem's number counts: lines or features

    bool ok() const { return problems.empty(); }
};

// Reads a table whose first line names the columns (English or German), or a GeoJSON point layer
// whose properties are named so. An "index" column that numbers every row gives the nodes' order. Nodes are
// numbered and named as if they were placed, one after the other, at the end of `target`.
NodeImport readNodeTable(std::string_view bytes, const CNetwork& target, const BuildingTypeLabels& labels);

// Reads the node table in a file: CSV text and GeoJSON with the reader above (code pages, German
// headers, decimal commas), every other vector format that GDAL/OGR opens (GeoPackage, Shapefile,
// FlatGeobuf, KML, GeoJSONSeq, XLSX and ODS spreadsheets, GeoJSON in another coordinate system)
// through OGR. A file neither takes gets one problem that says what it seems to be and how to
// convert it. Throws FileError when the file cannot be read or is too large.
NodeImport readNodeFile(const std::string& path, const CNetwork& target, const BuildingTypeLabels& labels);

// Appends the nodes of a clean import to the network (as placed nodes, so the views hear of each)
// and marks the project modified. Returns the number of nodes added.
int applyNodeImport(CVeloraDoc& doc, CNetwork& network, NodeImport& import);

// "NODES.csv line 4: missing latitude", one line per problem; `rowWord` is the import's.
std::string describeProblems(const std::string& fileName, const std::vector<CsvProblem>& problems,
                             const char* rowWord = "line");
