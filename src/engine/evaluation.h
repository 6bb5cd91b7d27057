#pragma once
#include <functional>
#include <vector>

#include <armadillo>

#include "common/resultstable.h"
#include "engine/flows.h"
#include "engine/routing.h"
#include "engine/simulationparameters.h"

class CRunContext;
class CSlotAdmission;

inline constexpr int kSlotCount = 100;
// finalLongestQueue averages the largest backlog of the slots from this one to the last.
inline constexpr int kFirstAveragedSlot = 90;

// What one candidate set achieves. Its link flows are kept as the list of links that carry
// traffic (about N of them); sparseLinkFlows gives the N x N matrix of a kept result.
struct CandidateResult {
    double finalLongestQueue = 0.0;
    QueueDiagnosis diagnosis; // what held the queues up (its candidate is left to the driver)
    LinkFlowList flows;
    std::vector<arma::uword> unreachable; // nodes without a route to any aggregation node
};

// What the evaluation of every candidate set of a run reads: N nodes, each sending `dataRate`
// bit/s, over the channel matrix G and the link metrics.
struct EvaluationInputs {
    arma::uword n;
    unsigned dataRate;
    const SimulationParameters& params;
    const arma::mat& G;
    const arma::mat& linkMetrics;
};

// Routes every node to its nearest aggregation node, derives the link flows and simulates the
// slots with greedy scheduling and power control. Nodes without a route carry no traffic and are
// reported. Reports the share of its slots done within the context's progress span. Raises the
// cancellation error when a cancel request is set and passes on every error of the linear algebra.
CandidateResult evaluateCandidate(const EvaluationInputs& inputs, const arma::urowvec& candidate,
                                  CRunContext& context);

// The same evaluation for routes already built (the virtual sink's row of the routing matrix, all
// that the flows read), in memory that grows with N alone, with the slot admission given and
// `slotDone` called after every slot; it reports no progress of its own.
CandidateResult evaluateRoutedCandidate(const EvaluationInputs& inputs, const arma::urowvec& candidate,
                                        const SinkRoutes& sinkRoutes, const CRunContext& context,
                                        CSlotAdmission& admission,
                                        const std::function<void(int slot)>& slotDone);
