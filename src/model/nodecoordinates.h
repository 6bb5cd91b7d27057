#pragma once
#include <string>

class CNetwork;

// The file name of the node coordinates export, in the application data folder.
inline constexpr const char* kNodeCoordinatesFileName = "nodeCoordinates.csv";

// One line "%1.2f,%1.2f" per node: metres east and south of node 0, from the world coordinates
// scaled at the mean latitude of the nodes. Empty for a network without nodes.
std::string nodeCoordinatesText(const CNetwork& network);
// Writes the lines through a temporary file; throws FileError and keeps an old file on failure.
void exportNodeCoordinates(const CNetwork& network, const std::string& path);
