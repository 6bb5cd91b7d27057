// Any DI text must parse, match against a small network and give links without fault.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "analysis/difile.h"
#include "analysis/dilinks.h"
#include "model/network.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::unique_ptr<CNetwork> owned = [] {
        auto n = std::make_unique<CNetwork>();
        for (int serial : {0, 1, 2, 107, 234, 311}) {
            auto node = std::make_unique<CNetworkNode>();
            node->m_nSerialNumber = serial;
            node->m_dLatitude = 50.0 + serial * 0.001;
            node->m_pNetwork = n.get();
            n->m_Nodes.push_back(std::move(node));
        }
        n->m_Nodes.emplace_back(); // an empty slot, as a sparse node list has
        return n;
    }();
    const CNetwork& network = *owned;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const DIResult result = BuildDIResult(network.nodeCount(), text, network, nullptr);
    for (DIMode mode : {DIMode::Routes, DIMode::Connections})
        BuildDIDisplay(result, network, mode);
    return 0;
}
