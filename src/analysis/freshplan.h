#pragma once
#include <optional>
#include <vector>

#include "analysis/plannedroutes.h"
#include "engine/channelparameters.h"

class CNetwork;

// The plan's routes when no results are at hand: those of the best result of a simulation of the
// network, on the channel model given (the nominal one without). The run goes on at a robustness
// warning and takes no aggregation node of its own. Nothing when the run finds no result; throws
// std::runtime_error with the run's message when it fails.
std::optional<std::vector<NodeRoute>> routesOfFreshRun(CNetwork& network,
                                                       const std::optional<ChannelParameters>& channel);
