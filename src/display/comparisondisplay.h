#pragma once
#include <string>
#include <vector>

#include "analysis/calibration.h"
#include "analysis/comparison.h"
#include "common/drawlinks.h"
#include "display/outputentry.h"

class CNetwork;

// How the map and the analysis pane show a DI-file compared with the plan.
struct CComparisonDisplay {
    // Every route link of either side, from a device to its parent: green where plan and network
    // both use it, blue where only the plan does, red where only the network does. The network's
    // aggregation nodes are marked.
    DrawLinksRequestPtr request;
    linkBounds bounds;
    // IDS_COMPARE_SUMMARY and IDS_COMPARE_LEGEND.
    COutputEntryList summary;
    // The devices whose parent differs, in node order.
    std::vector<RouteComparisonItem> differing;
};

inline constexpr const char* kBothRoutesColour = "#00c000";
inline constexpr const char* kOnlyPlannedColour = "#0000ff";
inline constexpr const char* kOnlyRealColour = "#ff0000";

CComparisonDisplay BuildComparisonDisplay(const CNetwork& network, const DIMeasurements& di,
                                          const LinkComparison& links, const std::vector<NodeRoute>& planned,
                                          const TextLookup& lookup);

// A device of the list of those whose parent differs: IDS_COMPARE_DEVICE with its name and both
// parents, in the language of `lookup`.
std::string differingDeviceText(const CNetwork& network, const RouteComparisonItem& item,
                                const TextLookup& lookup);

// The output pane's text for a calibration: IDS_CALIBRATION_RESULT and IDS_CALIBRATION_PARAMETERS.
COutputEntryList calibrationSummary(const CalibrationResult& calibration, const TextLookup& lookup);
