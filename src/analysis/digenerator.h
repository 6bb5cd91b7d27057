#pragma once
#include <string>

#include <armadillo>

class CNetwork;

// Neighbours a device of the generated files reports, best first.
inline constexpr int kReportedNeighbours = 6;

// The DI text that the network would write if it ran on `linkMetrics` with `aggregationNodes` as
// its aggregation nodes: each device names its parent on its least-metric route to the nearest
// aggregation node (routed as the simulation routes, on up to `threads` threads) and its best
// `neighbourEntries` neighbours with their metric. A device without a route has no line; a metric
// too large for the file's numbers is not reported.
std::string generateDIText(const CNetwork& network, const arma::mat& linkMetrics,
                           const arma::urowvec& aggregationNodes, int neighbourEntries = kReportedNeighbours,
                           unsigned threads = 1);
