#pragma once
#include <string>

class CNetwork;
struct ExportScene;

// The nodes of a network as a table the node import reads back: a header line with every column,
// one line per node in node order, "," between fields, CR LF line ends, UTF-8 with a byte order
// mark so that spreadsheets recognise the encoding.
std::string exportNodesCsv(const CNetwork& network);

// The same for what a scene shows: the aggregation column marks the nodes the scene shows as
// aggregation nodes (a result's, when it shows one), as the GIS exports do.
std::string exportNodesCsv(const ExportScene& scene);
