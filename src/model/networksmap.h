#pragma once
#include <map>
#include <memory>
#include <string>

#include "model/network.h"

// The project's networks, keyed by each network's current name; owns them.
// Iteration order (sorted by name) decides which network counts as current when several say so.
class CNetworksMap {
public:
    using Container = std::map<std::string, std::unique_ptr<CNetwork>>;

    bool empty() const { return m_Map.empty(); }
    int size() const { return static_cast<int>(m_Map.size()); }
    CNetwork* find(const std::string& name) const;
    // Inserts the network under its name, replacing (and deleting) a network of that key.
    CNetwork* insert(const std::string& key, std::unique_ptr<CNetwork> network);
    std::unique_ptr<CNetwork> take(const std::string& name);
    void clear() { m_Map.clear(); }

    Container::const_iterator begin() const { return m_Map.begin(); }
    Container::const_iterator end() const { return m_Map.end(); }

private:
    Container m_Map;
};
