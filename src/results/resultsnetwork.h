#pragma once
#include <optional>
#include <string>

class CNetwork;

// Results address nodes by index, so they belong to a project's network only when it has the nodes
// of the network they were computed on: as many, in the same order, each with the same serial
// number and position. Returns nothing when it has, else one sentence (UTF-8) on the first node
// that differs, "there" meaning the results' network.
std::optional<std::string> resultsNetworkDifference(const CNetwork& results, const CNetwork& project);
