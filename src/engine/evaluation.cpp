#include "engine/evaluation.h"

#include <algorithm>

#include "engine/run/runcontext.h"
#include "engine/run/runnotifier.h"
#include "engine/scheduling.h"

namespace {

// Where the queues of a candidate stand after its slots: the longest one and the aggregation node
// with the most to pass on against its best link on its own.
void diagnoseQueues(const EvaluationInputs& inputs, const LinkFlowList& flows, const arma::vec& accTargets,
                    const arma::vec& targetLinkRates, std::size_t linksServed, QueueDiagnosis& diagnosis)
{
    const FlowLinks& links = flows.links;
    diagnosis.flowLinkCount = links.size();
    diagnosis.meanLinksPerSlot = static_cast<double>(linksServed) / kSlotCount;
    const arma::uword longest = accTargets.index_max();
    diagnosis.queueFrom = links[longest].tx;
    diagnosis.queueTo = links[longest].rx;

    // The flows run from the virtual sink's side, so an aggregation node is the first end of its
    // links, and only an aggregation node is the first end of a link without being the second of one.
    std::vector<char> fed(inputs.n, 0);
    for (const SlotLink& link : links)
        fed[link.rx] = 1;
    std::vector<double> arrivals(inputs.n, 0.0);
    std::vector<double> best(inputs.n, 0.0);
    const double snrPerGain = inputs.params.maxTxPowerMw / noisePower(inputs.params.bandwidthHz);
    for (arma::uword l = 0; l < links.size(); ++l) {
        const arma::uword a = links[l].tx;
        if (fed[a])
            continue;
        arrivals[a] += targetLinkRates(l);
        const double alone =
            linkRateFromSir(arma::vec{inputs.G(a, links[l].rx) * snrPerGain}, inputs.params)(0);
        best[a] = std::max(best[a], alone * inputs.params.slotDuration);
    }
    const auto busiest =
        static_cast<arma::uword>(std::max_element(arrivals.begin(), arrivals.end()) - arrivals.begin());
    diagnosis.busiestAggregation = busiest;
    diagnosis.aggregationArrivals = arrivals[busiest];
    diagnosis.aggregationCapacity = best[busiest];
}

// The 100 slots over the links that carry traffic; returns finalLongestQueue.
double simulateSlots(const EvaluationInputs& inputs, const LinkFlowList& flows, const CRunContext& context,
                     CSlotAdmission& admission, const std::function<void(int slot)>& slotDone,
                     QueueDiagnosis& diagnosis)
{
    const SimulationParameters& params = inputs.params;
    CRunNotifier& notifier = context.notifier();
    const FlowLinks& flowLinks = flows.links;
    const arma::vec targetLinkRates = params.trafficFactor * flows.flows;
    arma::vec accTargets(flowLinks.size(), arma::fill::zeros);

    arma::vec slotMaxima(kSlotCount);
    std::size_t linksServed = 0;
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
        linksServed += slot.activeLinks.size();

        slotMaxima(static_cast<arma::uword>(s - 1)) = accTargets.max();
        slotDone(s);
        notifier.yield();
    }
    diagnoseQueues(inputs, flows, accTargets, targetLinkRates, linksServed, diagnosis);
    return arma::mean(slotMaxima.subvec(kFirstAveragedSlot - 1, kSlotCount - 1));
}

CandidateResult evaluateFlows(const EvaluationInputs& inputs, CandidateResult result,
                              const CRunContext& context, CSlotAdmission& admission,
                              const std::function<void(int slot)>& slotDone)
{
    // Nothing to schedule (every node is an aggregation node): no queue can build up.
    if (!result.flows.links.empty())
        result.finalLongestQueue =
            simulateSlots(inputs, result.flows, context, admission, slotDone, result.diagnosis);
    return result;
}

} // namespace

CandidateResult evaluateCandidate(const EvaluationInputs& inputs, const arma::urowvec& candidate,
                                  CRunContext& context)
{
    const arma::uword n = inputs.n;
    const arma::mat extLinkMetrics = extendLinkMetrics(inputs.linkMetrics, candidate);
    const arma::umat routingMatrix = buildRoutingMatrix(extLinkMetrics);

    // A node without a route would be charged to node 0's links; it is left out and reported.
    CandidateResult result;
    result.unreachable = unreachableNodes(inputs.linkMetrics, candidate);
    const arma::mat e2eTraffic = buildE2eTraffic(n, static_cast<double>(inputs.dataRate), result.unreachable);
    const arma::mat linkFlowsAll = computeLinkFlows(e2eTraffic, routingMatrix);
    result.flows = linkFlowListOf(linkFlowsAll.submat(0, 0, n - 1, n - 1));

    CSlotAdmission admission(context);
    return evaluateFlows(inputs, std::move(result), context, admission,
                         [&](int s) { context.reportProgress(context.span().at(s, kSlotCount)); });
}

CandidateResult evaluateRoutedCandidate(const EvaluationInputs& inputs, const arma::urowvec& candidate,
                                        const SinkRoutes& sinkRoutes, const CRunContext& context,
                                        CSlotAdmission& admission,
                                        const std::function<void(int slot)>& slotDone)
{
    CandidateResult result;
    result.unreachable = unreachableNodes(inputs.linkMetrics, candidate);
    result.flows = sinkLinkFlows(sinkRoutes, static_cast<double>(inputs.dataRate), result.unreachable);
    return evaluateFlows(inputs, std::move(result), context, admission, slotDone);
}
