#include "engine/evaluation.h"

#include "engine/flows.h"
#include "engine/routing.h"
#include "engine/run/runcontext.h"
#include "engine/run/runnotifier.h"
#include "engine/scheduling.h"

CandidateResult evaluateCandidate(const EvaluationInputs& inputs, const arma::urowvec& candidate,
                                  CRunContext& context)
{
    const arma::mat extLinkMetrics = extendLinkMetrics(inputs.linkMetrics, candidate);
    const arma::umat routingMatrix = buildRoutingMatrix(extLinkMetrics);
    CSlotAdmission admission(context);
    return evaluateRoutedCandidate(inputs, candidate, routingMatrix, context, admission,
                                   [&](int s) { context.reportProgress(context.span().at(s, kSlotCount)); });
}

CandidateResult evaluateRoutedCandidate(const EvaluationInputs& inputs, const arma::urowvec& candidate,
                                        const arma::umat& routingMatrix, const CRunContext& context,
                                        CSlotAdmission& admission,
                                        const std::function<void(int slot)>& slotDone)
{
    const arma::uword n = inputs.n;
    const SimulationParameters& params = inputs.params;
    const arma::mat& linkMetrics = inputs.linkMetrics;
    CRunNotifier& notifier = context.notifier();
    CandidateResult result;
    result.linkMetrics = linkMetrics;

    // A node without a route would be charged to node 0's links; it is left out and reported.
    result.unreachable = unreachableNodes(linkMetrics, candidate);
    const arma::mat e2eTraffic = buildE2eTraffic(n, static_cast<double>(inputs.dataRate), result.unreachable);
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
        context.throwIfCancelled();
        notifier.yield();
        accTargets = accTargets + targetLinkRates;
        const std::vector<arma::uword> order = schedulingOrder(accTargets, targetLinkRates, params);
        const SlotSchedule slot =
            scheduleSlot(inputs.G, flowLinks, order, accTargets, targetLinkRates, params, context, admission);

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
