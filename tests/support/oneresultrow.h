#pragma once
// One result row for a network, from its own link metrics: a given aggregation node and no
// traffic, enough for its routes and its map. The report's tests and its benchmark build on it.
#include <armadillo>

#include "common/resultstable.h"
#include "engine/channelmodel.h"
#include "engine/linkmetrics.h"
#include "engine/simulationinputs.h"
#include "model/network.h"

inline ResultsTable oneResultRow(const CNetwork& network, arma::uword aggregationNode)
{
    const SimulationInputs inputs = buildSimulationInputs(network);
    const arma::mat metrics = ComputeLinkMetrics(
        ComputeChannelMatrix(inputs.nodePositions, inputs.nodeAttenuations, inputs.nodeTypes),
        makeSimulationParameters(inputs.bandwidthHz));
    ResultsTable table(1, kResultsColumnCount);
    table.set(0, ColumnApIndices, arma::mat{static_cast<double>(aggregationNode)});
    table.set(0, ColumnLinkMetrics, metrics);
    table.set(0, ColumnLinkFlows, arma::zeros(metrics.n_rows, metrics.n_cols));
    table.set(0, ColumnFinalLongestQueue, arma::mat{1.5});
    return table;
}
