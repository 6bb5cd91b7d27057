/*
 * Checks the deep copy of a network and the comparison that tells whether two networks would give
 * a run the same input. A copy must first compare equal to its source; single changes to a copy
 * then show which fields count and which do not.
 */
#include "model/networkcopy.h"

#include <functional>

#include <gtest/gtest.h>

#include "model/network.h"

namespace {

// The back pointer set in each node stays valid after the return, because handing over the
// unique_ptr does not move the network itself. Serial numbers 100 and 101 let a test see that the
// order was kept.
std::unique_ptr<CNetwork> twoNodes()
{
    auto network = std::make_unique<CNetwork>();
    network->setName("Town");
    for (int i = 0; i < 2; ++i) {
        auto node = std::make_unique<CNetworkNode>();
        node->setNetwork(network.get());
        node->setName("Node_#" + std::to_string(i));
        node->setSerialNumber(100 + i);
        node->setLatitude(48.0 + 0.001 * i);
        node->setLongitude(11.0);
        node->setMetaValue("155", "Meier,Anna");
        network->appendNode(std::move(node));
    }
    return network;
}

} // namespace

TEST(NetworkCopy, CopiesEveryNodeAndBelongsToNoProject)
{
    const auto network = twoNodes();
    const auto copy = copyNetwork(*network);
    ASSERT_EQ(copy->nodeCount(), 2);
    EXPECT_NE(copy->node(1), network->node(1));
    // A node still pointing to the source network would be left with a dangling pointer once the
    // source is gone.
    EXPECT_EQ(copy->node(1)->network(), copy.get());
    EXPECT_EQ(copy->node(1)->serialNumber(), 101);
    EXPECT_EQ(copy->node(1)->metaData(), network->node(1)->metaData());
    EXPECT_EQ(copy->name(), "Town");
    EXPECT_TRUE(sameRunInputs(*copy, *network));
}

// Only what a run reads makes results belong to another state of the network.
TEST(NetworkCopy, SameRunInputsComparesWhatARunReads)
{
    // A shift of 1e-9 degrees must already count, so positions are compared without tolerance.
    // Clearing a slot differs from deleting a node: the list keeps its length, and the comparison
    // has to notice the null entry.
    const struct {
        const char* change;
        std::function<void(CNetwork&)> apply;
        bool same;
    } cases[] = {
        {"a name", [](CNetwork& n) { n.node(0)->setName("Mill"); }, true},
        {"a serial number", [](CNetwork& n) { n.node(0)->setSerialNumber(7); }, true},
        {"metadata", [](CNetwork& n) { n.node(0)->setMetaValue("155", "Huber,Max"); }, true},
        {"a position", [](CNetwork& n) { n.node(1)->setLongitude(n.node(1)->longitude() + 1e-9); }, false},
        {"a world position", [](CNetwork& n) { n.node(1)->setWorldX(n.node(1)->worldX() + 1.0); }, false},
        {"a mounting", [](CNetwork& n) { n.node(0)->setBuildingType(4); }, false},
        {"an aggregation flag", [](CNetwork& n) { n.node(0)->setAggregation(true); }, false},
        {"a deleted node", [](CNetwork& n) { n.takeNode(n.nodeCount() - 1); }, false},
        {"an empty slot", [](CNetwork& n) { n.clearEntry(1); }, false},
        {"the data rate", [](CNetwork& n) { n.setDataRate(200); }, false},
        {"the band", [](CNetwork& n) { n.setFrequencyBand(0); }, false},
        {"the aggregation node count", [](CNetwork& n) { n.setMaxAggNodes(2); }, false},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh pair, so changes do not add up and a wrong result points
        // to one field.
        const auto before = twoNodes();
        const auto after = copyNetwork(*before);
        c.apply(*after);
        EXPECT_EQ(sameRunInputs(*before, *after), c.same) << c.change;
    }
}
