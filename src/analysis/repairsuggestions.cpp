#include "analysis/repairsuggestions.h"

#include <atomic>
#include <memory>
#include <optional>

#include "engine/robustness.h"
#include "model/network.h"

namespace {

// What a step compares: the minimal cut first, then the good links of the nodes weak before it.
struct Score {
    std::size_t cut = 0;
    arma::uword weakLinks = 0;

    bool operator>(const Score& other) const
    {
        return cut != other.cut ? cut > other.cut : weakLinks > other.weakLinks;
    }
};

Score scoreOf(const LayoutCut& layout, const std::vector<arma::uword>& weak)
{
    Score score{layout.cut.size(), 0};
    for (arma::uword w : weak)
        score.weakLinks += goodLinkCount(layout.linkMetrics, w);
    return score;
}

// The parts of the network that the simulation reads, and the names new nodes must not repeat.
std::unique_ptr<CNetwork> layoutCopy(const CNetwork& network)
{
    auto copy = std::make_unique<CNetwork>();
    copy->m_nFrequencyBand = network.m_nFrequencyBand;
    for (const auto& node : network.m_Nodes) {
        auto n = std::make_unique<CNetworkNode>();
        n->m_pNetwork = copy.get();
        n->m_strName = node->m_strName;
        n->m_dLatitude = node->m_dLatitude;
        n->m_dLongitude = node->m_dLongitude;
        n->m_dWorldX = node->m_dWorldX;
        n->m_dWorldY = node->m_dWorldY;
        n->m_nBuildingType = node->m_nBuildingType;
        n->m_bAggregation = node->m_bAggregation;
        copy->m_Nodes.push_back(std::move(n));
    }
    return copy;
}

// Tries the change on the network and takes it back.
Score tryChange(CNetwork& network, const RepairChange& change, const std::vector<arma::uword>& weak)
{
    const int oldType =
        change.kind == RepairChange::Kind::BuildingType ? network.node(change.node)->m_nBuildingType : 0;
    applyRepairChange(network, change);
    const Score score = scoreOf(layoutCutOf(network), weak);
    if (change.kind == RepairChange::Kind::BuildingType)
        network.node(change.node)->m_nBuildingType = oldType;
    else
        network.m_Nodes.pop_back();
    return score;
}

// The best change in candidate order among those that beat `current`, on up to `threads` threads.
std::optional<std::size_t> bestChange(const CNetwork& network, const std::vector<RepairChange>& changes,
                                      const std::vector<arma::uword>& weak, const Score& current,
                                      unsigned threads)
{
    std::vector<Score> scores(changes.size());
    std::atomic<std::size_t> next = 0;
    runOnThreads(threadsFor(threads, changes.size(), 1), [&](unsigned) {
        const std::unique_ptr<CNetwork> own = layoutCopy(network);
        for (std::size_t k = next++; k < changes.size(); k = next++)
            scores[k] = tryChange(*own, changes[k], weak);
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
    LayoutCut layout = layoutCutOf(*work, options.threads);
    RepairPlan plan;
    plan.minimalCutBefore = plan.minimalCutAfter = layout.cut.size();
    while (plan.minimalCutAfter < robustDegree
           && static_cast<int>(plan.suggestions.size()) < options.maxChanges) {
        const std::vector<arma::uword> weak = weakNodes(layout.linkMetrics, layout.cut.size());
        const std::vector<RepairChange> changes = repairCandidates(*work, layout, weak, options.placement);
        const std::optional<std::size_t> best =
            bestChange(*work, changes, weak, scoreOf(layout, weak), options.threads);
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
        layout = layoutCutOf(*work, options.threads);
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
