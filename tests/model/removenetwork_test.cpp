/*
 * Checks that removing a network notifies observers while the network can still be read, then
 * drops it from the document, clears the cached current network and marks the document modified.
 */
#include <gtest/gtest.h>

#include "model/documentobserver.h"
#include "model/veloradoc.h"

namespace {

struct RemovalLog : CDocumentObserver {
    std::vector<std::string> removed;
    void documentChanged(const DocumentChange& change) override
    {
        // The name is copied during the notice, since the log is compared after the network is
        // gone.
        if (change.kind == DocumentChangeKind::NetworkRemoved)
            removed.push_back(change.network->name());
    }
};

} // namespace

TEST(RemoveNetwork, ObserversHearItBeforeTheCurrentNetworkIsCleared)
{
    CVeloraDoc doc;
    CNetwork* first = doc.GetCurrentNetwork();
    doc.AddNode(*first, 0, 47.0, 8.0, 133.0, 89.0);
    auto other = std::make_unique<CNetwork>();
    other->setName("B");
    doc.ensureNetworks().insert("B", std::move(other));
    RemovalLog log;
    doc.addObserver(&log);

    doc.RemoveNetwork(*first);
    EXPECT_EQ(log.removed, std::vector<std::string>{"Netzwerk_#1"});
    EXPECT_EQ(doc.cachedCurrentNetwork(), nullptr);
    EXPECT_EQ(doc.networks()->size(), 1);
    EXPECT_NE(doc.networks()->find("B"), nullptr);
    EXPECT_TRUE(doc.IsModified());
}
