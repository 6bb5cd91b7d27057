/*
 * Makes an independent copy of a network and compares two networks by settings, node positions,
 * building types and aggregation flags. Names, serial numbers and metadata do not count in the
 * comparison.
 */
#include "model/networkcopy.h"

#include "model/network.h"

std::unique_ptr<CNetwork> copyNetwork(const CNetwork& network)
{
    auto copy = std::make_unique<CNetwork>();
    // CNetwork owns its nodes through unique_ptr and cannot be copied whole, so a new setting has
    // to be added here by hand.
    copy->setName(network.name());
    copy->setReserved(network.reserved());
    copy->setMinAggNodes(network.minAggNodes());
    copy->setMaxAggNodes(network.maxAggNodes());
    copy->setDataRate(network.dataRate());
    copy->setFrequencyBand(network.frequencyBand());
    copy->setCurrent(network.isCurrent());
    copy->reserveNodes(network.nodes().size());
    for (const auto& node : network.nodes()) {
        if (!node) {
            // Empty slots are copied too, so that node indices stay the same.
            copy->appendNode(nullptr);
            continue;
        }
        auto n = std::make_unique<CNetworkNode>(*node);
        // The copied node still points to the source network until this call.
        n->setNetwork(copy.get());
        copy->appendNode(std::move(n));
    }
    return copy;
}

bool sameRunInputs(const CNetwork& a, const CNetwork& b)
{
    if (a.minAggNodes() != b.minAggNodes() || a.maxAggNodes() != b.maxAggNodes()
        || a.dataRate() != b.dataRate() || a.frequencyBand() != b.frequencyBand()
        || a.nodeCount() != b.nodeCount())
        return false;
    for (int i = 0; i < a.nodeCount(); ++i) {
        const CNetworkNode* x = a.node(i);
        const CNetworkNode* y = b.node(i);
        if (!x || !y) {
            // Two empty slots match; one empty slot against a node does not.
            if (x != y)
                return false;
            continue;
        }
        if (x->latitude() != y->latitude() || x->longitude() != y->longitude() || x->worldX() != y->worldX()
            || x->worldY() != y->worldY() || x->buildingType() != y->buildingType()
            || x->aggregation() != y->aggregation())
            return false;
    }
    return true;
}
