#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

struct ExportScene;

// The attributes of a node in the GIS exports, in their order: "index", the node's columns but
// its name and position (the feature's own), and "hazard".
enum class GisType { Int, Bool, Text };

struct GisField {
    const char* name;
    GisType type;
};

const std::vector<GisField>& nodeGisFields();

// The values of node `index` for nodeGisFields(), as the scene shows them; text is model
// (Windows-1252) text.
// Serial numbers are their 32 bits as an unsigned number, as the node form shows them.
using GisValue = std::variant<int, std::uint32_t, bool, std::string>;
std::vector<GisValue> nodeGisValues(const ExportScene& scene, int index);
