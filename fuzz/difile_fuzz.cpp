// Any DI text must parse, match against a large network and give links and routes without fault.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "analysis/comparison.h"
#include "analysis/difile.h"
#include "analysis/dilinks.h"
#include "model/network.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A large network, so that most serials of up to four digits match (the 100 000 devices of
    // real files are the hostile-file test's): serials 0..1999, a few repeated, and an empty
    // slot, as a sparse node list has.
    static const std::unique_ptr<CNetwork> owned = [] {
        auto n = std::make_unique<CNetwork>();
        for (int i = 0; i < 2'000; ++i) {
            auto node = std::make_unique<CNetworkNode>();
            node->setSerialNumber(i % 500 == 499 ? i - 1 : i);
            node->setLatitude(50.0 + i * 0.0001);
            node->setNetwork(n.get());
            n->appendNode(std::move(node));
        }
        n->appendNode(nullptr);
        return n;
    }();
    const CNetwork& network = *owned;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const DIResult result = BuildDIResult(network.nodeCount(), text, network, nullptr);
    for (DIMode mode : {DIMode::Routes, DIMode::Connections})
        BuildDIDisplay(result, network, mode);
    // The comparison's reading of the same text, device by device, and the routes it gives.
    realRoutes(measureDI(text, network));
    return 0;
}
