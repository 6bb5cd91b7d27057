#include "exchange/exportscene.h"

#include <algorithm>

#include "model/network.h"

bool ExportScene::showsAggregation(int index) const
{
    if (aggregationNodes.empty()) {
        const CNetworkNode* node = network ? network->node(index) : nullptr;
        return node && node->m_bAggregation;
    }
    return std::find(aggregationNodes.begin(), aggregationNodes.end(), index) != aggregationNodes.end();
}

bool ExportScene::showsHazard(int index) const
{
    return std::find(hazardNodes.begin(), hazardNodes.end(), index) != hazardNodes.end();
}

ExportScene sceneOfNetwork(const CNetwork& network)
{
    ExportScene scene;
    scene.network = &network;
    return scene;
}
