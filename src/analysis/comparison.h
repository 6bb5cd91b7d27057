#pragma once
#include <cstdint>
#include <vector>

#include <armadillo>

#include "analysis/dimeasurements.h"
#include "analysis/plannedroutes.h"

// One link a device reports, beside what the model predicts for it (+inf: no usable link).
struct LinkComparisonItem {
    int from = 0;
    int to = 0;
    double predicted = 0.0;
    double measured = 0.0;
};

// The reported links against the model's link metrics.
struct LinkComparison {
    std::vector<LinkComparisonItem> items; // every report, devices in node order
    int bothUsable = 0;                    // reports the model also calls usable
    int onlyMeasured = 0;                  // reports the model calls unusable
    // Pairs the model calls usable of which both devices have a line but neither reports the
    // other, where that silence means the devices do not hear each other.
    int onlyPredicted = 0;
    // |log2(predicted / measured)| over the reports finite on both sides; NaN without such reports.
    double medianAbsLog2Ratio = 0.0;
    double p90AbsLog2Ratio = 0.0;
    // Pairs on which the file says usable (reported) or unusable (a silence as above), and those of
    // them on which the model says the same.
    int pairsKnown = 0;
    int pairsAgreeing = 0;

    int reported() const { return static_cast<int>(items.size()); }
    // The share of the known pairs on which model and network agree; 1 without known pairs.
    double agreement() const;
};

LinkComparison compareLinks(const DIMeasurements& di, const arma::mat& predictedMetrics);

// A device's route in the plan beside the one its line gives.
struct RouteComparisonItem {
    int node = 0;
    NodeRoute planned;
    NodeRoute real;
};

struct RouteComparison {
    int compared = 0; // devices with a line
    int sameParent = 0;
    int sameHops = 0;
    std::vector<RouteComparisonItem> differing; // parent or hop count differ, in node order
    std::vector<RouteComparisonItem> devices;   // every device with a line, in node order
};

// The routes of the real network: each device's parent as its line names it, and the hops along
// the parents to a device whose line marks it as an aggregation node (-1 where the chain breaks off
// or runs in a circle).
std::vector<NodeRoute> realRoutes(const DIMeasurements& di);

RouteComparison compareRoutes(const DIMeasurements& di, const std::vector<NodeRoute>& planned);

// The q-quantile (0..1) of `values`, linear between the two nearest ranks; NaN when empty.
double quantile(std::vector<double> values, double q);
