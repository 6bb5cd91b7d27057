#include "model/networkcopy.h"

#include <functional>

#include <gtest/gtest.h>

#include "model/network.h"

namespace {

std::unique_ptr<CNetwork> twoNodes()
{
    auto network = std::make_unique<CNetwork>();
    network->m_strName = "Town";
    for (int i = 0; i < 2; ++i) {
        auto node = std::make_unique<CNetworkNode>();
        node->m_pNetwork = network.get();
        node->m_strName = "Node_#" + std::to_string(i);
        node->m_nSerialNumber = 100 + i;
        node->m_dLatitude = 48.0 + 0.001 * i;
        node->m_dLongitude = 11.0;
        node->m_MetaData.SetAt("155", "Meier,Anna");
        network->m_Nodes.push_back(std::move(node));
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
    EXPECT_EQ(copy->node(1)->m_pNetwork, copy.get());
    EXPECT_EQ(copy->node(1)->m_nSerialNumber, 101);
    EXPECT_EQ(copy->node(1)->m_MetaData, network->node(1)->m_MetaData);
    EXPECT_EQ(copy->m_strName, "Town");
    EXPECT_TRUE(sameRunInputs(*copy, *network));
}

// Only what a run reads makes results belong to another state of the network.
TEST(NetworkCopy, SameRunInputsComparesWhatARunReads)
{
    const struct {
        const char* change;
        std::function<void(CNetwork&)> apply;
        bool same;
    } cases[] = {
        {"a name", [](CNetwork& n) { n.node(0)->m_strName = "Mill"; }, true},
        {"a serial number", [](CNetwork& n) { n.node(0)->m_nSerialNumber = 7; }, true},
        {"metadata", [](CNetwork& n) { n.node(0)->m_MetaData.SetAt("155", "Huber,Max"); }, true},
        {"a position", [](CNetwork& n) { n.node(1)->m_dLongitude += 1e-9; }, false},
        {"a world position", [](CNetwork& n) { n.node(1)->m_dWorldX += 1.0; }, false},
        {"a mounting", [](CNetwork& n) { n.node(0)->m_nBuildingType = 4; }, false},
        {"an aggregation flag", [](CNetwork& n) { n.node(0)->m_bAggregation = true; }, false},
        {"a deleted node", [](CNetwork& n) { n.m_Nodes.pop_back(); }, false},
        {"an empty slot", [](CNetwork& n) { n.m_Nodes[1].reset(); }, false},
        {"the data rate", [](CNetwork& n) { n.m_nDataRate = 200; }, false},
        {"the band", [](CNetwork& n) { n.m_nFrequencyBand = 0; }, false},
        {"the aggregation node count", [](CNetwork& n) { n.m_nMaxAggNodes = 2; }, false},
    };
    for (const auto& c : cases) {
        const auto before = twoNodes();
        const auto after = copyNetwork(*before);
        c.apply(*after);
        EXPECT_EQ(sameRunInputs(*before, *after), c.same) << c.change;
    }
}
