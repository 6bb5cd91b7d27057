#pragma once
#include <string>
#include <vector>

#include "display/outputentry.h"

struct NodeLoad;

// The colour of a node's marker by its share of time on air: green when idle, yellow at half
// the duty-cycle limit, red at the limit and beyond.
std::string loadColour(double transmitShare, double dutyCycleLimit);

// A share of time as the planner reads it, "0.42 %".
std::string percentText(double share);

// The output pane's account of a result's load: the `shown` most loaded nodes with the packets
// they send an hour, then the nodes over the duty-cycle limit (or that there are none).
COutputEntryList loadLines(const std::vector<NodeLoad>& loads, int resultNumber, double dutyCycleLimit,
                           std::size_t shown, const TextLookup& lookup);
