#pragma once
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>

#include "analysis/layoutcut.h"

// What a simulation run of a layout finds once it is past the robustness check: how many of its
// candidate sets of aggregation nodes enter the results table, and the best figure of merit.
struct LayoutResults {
    std::size_t candidates = 0;
    std::size_t results = 0;
    double bestLongestQueue = INFINITY; // the smallest finalLongestQueue of any candidate set
    // The link with the longest queue of the candidate set that came closest.
    std::optional<std::pair<arma::uword, arma::uword>> longestQueueLink;

    bool any() const { return results > 0; }
};

// Evaluates every candidate set of the layout with the fast engine on `threads` threads, as a run
// does. A layout without a flagged node is evaluated with the first node, which the run offers.
LayoutResults resultsOfLayout(const LayoutCut& layout, unsigned threads);
