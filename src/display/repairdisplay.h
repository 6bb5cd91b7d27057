#pragma once
#include <string>
#include <vector>

#include "display/outputentry.h"

struct RepairPlan;

// A suggested change as the map shows it over the markers: a ghost for a new node, a ring around
// a node whose mounting changes, labelled with its step and the minimal cut after it (UTF-8).
struct RepairMapItem {
    double latitude = 0.0;
    double longitude = 0.0;
    std::string label;
    bool isNew = false;
};

std::vector<RepairMapItem> repairMapItems(const RepairPlan& plan, const TextLookup& lookup);

// One line per suggested change, or the one line that says nothing was found.
COutputEntryList repairLines(const RepairPlan& plan, const TextLookup& lookup);
