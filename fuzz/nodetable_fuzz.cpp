// The node table import must turn any bytes into either nodes or a list of problems, never both.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "exchange/nodeimport.h"
#include "model/network.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CNetwork network;
    BuildingTypeLabels labels;
    labels[4] = {"Roof antenna", "Dachantenne"};
    const NodeImport result =
        readNodeTable(std::string_view(reinterpret_cast<const char*>(data), size), network, labels);
    if (result.ok() == result.nodes.empty())
        __builtin_trap();
    return 0;
}
