#pragma once
#include <memory>

class CNetwork;

// A deep copy of a network with every node, name, serial number and metadata record, owned by no
// project (no tree items). A run reads such a copy, so its results keep the network they were
// computed on whatever the planner edits afterwards.
std::unique_ptr<CNetwork> copyNetwork(const CNetwork& network);

// True when a simulation reads the same from both networks: the node slots in order, their
// positions, mountings and aggregation flags, and the network's settings. Names, serial numbers
// and metadata are not read by a run.
bool sameRunInputs(const CNetwork& a, const CNetwork& b);
