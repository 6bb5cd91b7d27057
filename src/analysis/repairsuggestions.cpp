#include "analysis/repairsuggestions.h"

#include <atomic>
#include <memory>
#include <optional>

#include "analysis/repairtrial.h"
#include "engine/robustness.h"
#include "model/network.h"

namespace {

// The best change in candidate order among those that beat `current`, on up to `threads` threads.
std::optional<std::size_t> bestChange(const CNetwork& network, const LayoutCut& layout,
                                      const std::vector<RepairChange>& changes,
                                      const std::vector<arma::uword>& weak, const RepairScore& current,
                                      unsigned threads)
{
    std::vector<RepairScore> scores(changes.size());
    std::atomic<std::size_t> next = 0;
    runOnThreads(threadsFor(threads, changes.size(), 1), [&](unsigned) {
        CRepairTrial trial(network, layout);
        for (std::size_t k = next++; k < changes.size(); k = next++)
            scores[k] = trial.tryChange(changes[k], weak);
    });
    std::optional<std::size_t> best;
    for (std::size_t k = 0; k < changes.size(); ++k)
        if (scores[k] > (best ? scores[*best] : current))
            best = k;
    return best;
}

} // namespace

bool RepairPlan::robustBefore() const
{
    return minimalCutBefore >= robustDegree;
}

bool RepairPlan::robustAfter() const
{
    return minimalCutAfter >= robustDegree;
}

RepairPlan suggestRepairs(const CNetwork& network, const RepairOptions& options)
{
    const std::unique_ptr<CNetwork> work = layoutCopy(network);
    const ChannelParameters channel =
        options.channel.value_or(nominalChannelParameters(network.m_nFrequencyBand));
    LayoutCut layout = layoutCutOf(*work, channel, options.threads);
    RepairPlan plan;
    plan.minimalCutBefore = plan.minimalCutAfter = layout.cut.size();
    while (plan.minimalCutAfter < robustDegree
           && static_cast<int>(plan.suggestions.size()) < options.maxChanges) {
        const std::vector<arma::uword> weak = weakNodes(layout.linkMetrics, layout.cut.size());
        const std::vector<RepairChange> changes =
            repairCandidates(*work, layout, weak, options.placement, options.threads);
        const std::optional<std::size_t> best = bestChange(
            *work, layout, changes, weak, repairScoreOf(layout.linkMetrics, weak), options.threads);
        if (!best)
            break;
        RepairSuggestion suggestion;
        suggestion.change = changes[*best];
        if (suggestion.change.kind == RepairChange::Kind::BuildingType) {
            const CNetworkNode& node = *work->node(suggestion.change.node);
            suggestion.name = node.m_strName;
            suggestion.fromType = node.m_nBuildingType;
            suggestion.change.latitude = node.m_dLatitude;
            suggestion.change.longitude = node.m_dLongitude;
        }
        applyRepairChange(*work, suggestion.change);
        if (suggestion.change.kind == RepairChange::Kind::NewNode)
            suggestion.name = work->m_Nodes.back()->m_strName;
        layout = layoutCutOf(*work, channel, options.threads);
        suggestion.minimalCutAfter = plan.minimalCutAfter = layout.cut.size();
        plan.suggestions.push_back(std::move(suggestion));
    }
    return plan;
}

void applyRepairPlan(CNetwork& network, const RepairPlan& plan)
{
    for (const RepairSuggestion& suggestion : plan.suggestions)
        applyRepairChange(network, suggestion.change);
}
