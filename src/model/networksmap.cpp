/*
 * Keeps networks in an ordered map that owns them, and hands out plain or owning pointers.
 */
#include "model/networksmap.h"

CNetwork* CNetworksMap::find(const std::string& name) const
{
    auto it = m_Map.find(name);
    return it == m_Map.end() ? nullptr : it->second.get();
}

CNetwork* CNetworksMap::insert(const std::string& key, std::unique_ptr<CNetwork> network)
{
    // Taken first, as the move empties `network`.
    CNetwork* raw = network.get();
    m_Map[key] = std::move(network);
    return raw;
}

std::unique_ptr<CNetwork> CNetworksMap::take(const std::string& name)
{
    auto it = m_Map.find(name);
    if (it == m_Map.end())
        return nullptr;
    // Moved out before the erase, which would otherwise delete it.
    std::unique_ptr<CNetwork> network = std::move(it->second);
    m_Map.erase(it);
    return network;
}
