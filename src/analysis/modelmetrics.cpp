/*
 * Turns a network and a channel model into link metrics in three steps on one thread: simulation
 * inputs, channel matrix, then metrics for the inputs' bandwidth.
 */
#include "analysis/modelmetrics.h"

#include "engine/channelmodel.h"
#include "engine/linkmetrics.h"
#include "engine/simulationinputs.h"
#include "engine/simulationparameters.h"

arma::mat modelLinkMetrics(const CNetwork& network, const ChannelParameters& channel)
{
    const SimulationInputs in = buildSimulationInputs(network, channel);
    const arma::mat gains =
        ComputeChannelMatrix(in.nodePositions, in.nodeAttenuations, in.nodeTypes, 1, in.pathLossExponent);
    return ComputeLinkMetrics(gains, makeSimulationParameters(in.bandwidthHz));
}
