#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CNetwork;

// Values a project file can hold but no network should carry: a position off the map or not a
// number, a building type the model does not know, a minimum count of aggregation nodes no run can
// use. Reading keeps them as the file holds them; inspecting names them, and a run refuses them.

// Beyond it the map's projection is no longer usable.
inline constexpr double kMaxMapLatitude = 85.05;

struct ImplausibleValue {
    int node = -1;       // index of the node, or -1 for a setting of the network
    std::string field;   // "latitude", "building type", "minAggNodes", ...
    std::string value;   // as text
    std::string allowed; // "-85.05 to 85.05"
};

std::vector<ImplausibleValue> implausibleValues(const CNetwork& network);

// "node 3 "Pumpe": latitude nan is not within -85.05 to 85.05", the name as `shownName` shows the
// model's text; the first `most` of them joined by "; ", then how many more there are.
std::string describeImplausibleValues(const CNetwork& network, const std::vector<ImplausibleValue>& values,
                                      const std::function<std::string(std::string_view)>& shownName,
                                      std::size_t most = 5);
