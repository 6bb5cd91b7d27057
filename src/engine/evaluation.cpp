#include "engine/evaluation.h"

#include <algorithm>

#include "engine/flows.h"
#include "engine/routing.h"
#include "engine/run/runnotifier.h"
#include "engine/run/runstate.h"
#include "engine/scheduling.h"

namespace {

// Progress inside a candidate: the share of its slots done, on top of the value at its start.
int slotProgress(int base, int slot)
{
    // Outside a run (no candidates counted) the candidate stands alone.
    const int candidates = std::max<int>(g_runProgress.candidateCount, 1);
    const int span = candidates * 100;
    return static_cast<int>(base + slot * 100.0 / span);
}

} // namespace

CandidateResult evaluateCandidate(arma::uword n, unsigned dataRate, const SimulationParameters& params,
                                  const arma::mat& G, const arma::mat& linkMetrics,
                                  const arma::urowvec& candidate, CRunNotifier& notifier)
{
    const arma::mat extLinkMetrics = extendLinkMetrics(linkMetrics, candidate);
    const arma::umat routingMatrix = buildRoutingMatrix(extLinkMetrics);
    CSlotAdmission admission;
    const int base = g_runProgress.candidateStart;
    return evaluateRoutedCandidate(n, dataRate, params, G, linkMetrics, candidate, routingMatrix, notifier,
                                   admission,
                                   [&](int s) { reportProgress(notifier, slotProgress(base, s)); });
}

CandidateResult evaluateRoutedCandidate(arma::uword n, unsigned dataRate, const SimulationParameters& params,
                                        const arma::mat& G, const arma::mat& linkMetrics,
                                        const arma::urowvec& candidate, const arma::umat& routingMatrix,
                                        CRunNotifier& notifier, CSlotAdmission& admission,
                                        const std::function<void(int slot)>& slotDone)
{
    CandidateResult result;
    result.linkMetrics = linkMetrics;

    // A node without a route would be charged to node 0's links; it is left out and reported.
    result.unreachable = unreachableNodes(linkMetrics, candidate);
    const arma::mat e2eTraffic = buildE2eTraffic(n, static_cast<double>(dataRate), result.unreachable);
    const arma::mat linkFlowsAll = computeLinkFlows(e2eTraffic, routingMatrix);
    result.linkFlows = linkFlowsAll.submat(0, 0, n - 1, n - 1);

    const FlowLinks flowLinks = flowLinksOf(result.linkFlows);
    const arma::uword linkCount = flowLinks.size();
    // Nothing to schedule (every node is an aggregation node): no queue can build up.
    if (linkCount == 0)
        return result;
    arma::vec flowVector(linkCount);
    for (arma::uword l = 0; l < linkCount; ++l)
        flowVector(l) = result.linkFlows(flowLinks[l].tx, flowLinks[l].rx);
    const arma::vec targetLinkRates = params.trafficFactor * flowVector;
    arma::vec accTargets(linkCount, arma::fill::zeros);

    arma::vec slotMaxima(kSlotCount);
    for (int s = 1; s <= kSlotCount; ++s) {
        throwIfCancelled();
        notifier.yield();
        accTargets = accTargets + targetLinkRates;
        const std::vector<arma::uword> order = schedulingOrder(accTargets, targetLinkRates, params);
        const SlotSchedule slot =
            scheduleSlot(G, flowLinks, order, accTargets, targetLinkRates, params, notifier, admission);

        const arma::vec interf = arma::real(slot.system.V * slot.p + slot.system.z);
        const arma::vec sir = slot.p / interf;
        const arma::vec linkRate = linkRateFromSir(sir, params);
        const arma::vec slotLinkData = linkRate * params.slotDuration;
        for (size_t k = 0; k < slot.activeLinks.size(); ++k)
            accTargets(slot.activeLinks[k]) = accTargets(slot.activeLinks[k]) - slotLinkData(k);

        slotMaxima(static_cast<arma::uword>(s - 1)) = accTargets.max();
        slotDone(s);
        notifier.yield();
    }
    result.finalLongestQueue = arma::mean(slotMaxima.subvec(kFirstAveragedSlot - 1, kSlotCount - 1));
    return result;
}
