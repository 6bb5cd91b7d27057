#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "analysis/repaircandidates.h"
#include "engine/parallel.h"

class CNetwork;

// One suggested change with what the layout's minimal cut is once it and the ones before it are made.
struct RepairSuggestion {
    RepairChange change;
    std::string name;  // the node's name; for a new node the name it gets when appended
    int fromType = -1; // the mounting before a change of mounting
    std::size_t minimalCutAfter = 0;
};

struct RepairPlan {
    std::size_t minimalCutBefore = 0;
    std::vector<RepairSuggestion> suggestions;
    std::size_t minimalCutAfter = 0;

    bool robustBefore() const;
    bool robustAfter() const;
};

struct RepairOptions {
    // The project's calibration; without one the nominal model of the network's band.
    std::optional<ChannelParameters> channel;
    int maxChanges = 5;
    unsigned threads = defaultEngineThreads();
    RelayPlacement placement;
};

// Looks for few changes that make the layout robust. Each step tries every candidate change (on
// `threads` threads) and keeps the one that raises the minimal cut most and, among equals, gives the
// weak nodes most good links; it stops when the layout is robust, after maxChanges changes, or when
// no change helps. A robust layout gets no suggestions. The network needs two nodes and no empty
// slots (std::invalid_argument).
RepairPlan suggestRepairs(const CNetwork& network, const RepairOptions& options = {});

// Makes every suggested change, in order; simulating the network then finds minimalCutAfter.
void applyRepairPlan(CNetwork& network, const RepairPlan& plan);
