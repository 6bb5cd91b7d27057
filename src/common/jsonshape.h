#pragma once
#include <cstddef>
#include <string_view>

// What a JSON reader checks before it parses a text into values: how deep objects and arrays nest
// and how many there are. Both are counted in one linear pass that builds nothing, so a hostile
// text is refused before it costs time or memory.
struct JsonShapeLimits {
    int maxDepth = 0;
    std::size_t maxContainers = 0;
};

enum class JsonShape {
    Within,
    TooDeep,
    TooManyContainers,
    Malformed, // not JSON; the parser that reads the values says where
};

JsonShape checkJsonShape(std::string_view text, const JsonShapeLimits& limits);
