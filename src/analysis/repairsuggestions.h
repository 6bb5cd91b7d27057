#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "analysis/layoutresults.h"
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

// The changes that make a network work: robust (a minimal cut of at least robustDegree good
// links) and with results (a candidate set whose evaluation enters the results table). The results
// are known for the robust layouts only: a run of any other stops at the robustness warning.
struct RepairPlan {
    std::size_t minimalCutBefore = 0;
    std::optional<LayoutResults> resultsBefore;
    std::vector<RepairSuggestion> suggestions;
    std::size_t minimalCutAfter = 0;
    std::optional<LayoutResults> resultsAfter;
    int maxChanges = 0; // the changes the search could use

    bool robustBefore() const;
    bool robustAfter() const;
    bool worksBefore() const { return robustBefore() && resultsBefore && resultsBefore->any(); }
    bool worksAfter() const { return robustAfter() && resultsAfter && resultsAfter->any(); }
};

struct RepairOptions {
    // The project's calibration; without one the nominal model of the network's band.
    std::optional<ChannelParameters> channel;
    int maxChanges = 5;
    unsigned threads = defaultEngineThreads();
    RepairKinds kinds;
    RelayPlacement placement;
};

// Looks for few changes of the kinds allowed that make the network work. Each step tries every
// candidate change (on `threads` threads) and keeps the one that raises the minimal cut most and,
// among equals, gives the weak nodes most good links, then stands farthest from the other nodes.
// Once the layout is robust, the fast engine checks it; while it has no results, each step checks
// the most promising changes that keep it robust (first other mountings for the ends of the link
// with the longest queue) and keeps the one with the shortest queues. Of
// the sets found it returns the one that works with fewest changes, or else the robust one with
// fewest, or else the one that got the cut highest. A network that works gets no suggestions. The
// network needs two nodes and no empty slots (std::invalid_argument).
RepairPlan suggestRepairs(const CNetwork& network, const RepairOptions& options = {});

// Makes every suggested change, in order; simulating the network then finds minimalCutAfter.
void applyRepairPlan(CNetwork& network, const RepairPlan& plan);
