#include "analysis/repairsuggestions.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <numeric>
#include <optional>

#include "analysis/repairtrial.h"
#include "engine/robustness.h"
#include "model/network.h"

namespace {

// Runs of the fast engine a results step may spend on its candidates: all of a town's best few,
// one for a district, whose run takes most of a second.
constexpr double kResultTrialBudget = 4e5; // candidates times nodes squared
constexpr std::size_t kMostResultTrials = 6;

struct Trial {
    RepairScore score;
    double clearance = 0.0;
};

bool ranksAbove(const Trial& a, const Trial& b)
{
    if (a.score > b.score || b.score > a.score)
        return a.score > b.score;
    return a.clearance > b.clearance;
}

// Every change tried on the layout, on up to `threads` threads.
std::vector<Trial> trialsOf(const CNetwork& network, const LayoutCut& layout,
                            const std::vector<RepairChange>& changes, const std::vector<arma::uword>& weak,
                            unsigned threads)
{
    std::vector<Trial> trials(changes.size());
    std::atomic<std::size_t> next = 0;
    runOnThreads(threadsFor(threads, changes.size(), 1), [&](unsigned) {
        CRepairTrial trial(network, layout);
        for (std::size_t k = next++; k < changes.size(); k = next++)
            trials[k] = {trial.tryChange(changes[k], weak), changes[k].clearanceMetres};
    });
    return trials;
}

// The changes in the order they rank, best first; equals keep the candidate order.
std::vector<std::size_t> byRank(const std::vector<Trial>& trials)
{
    std::vector<std::size_t> order(trials.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return ranksAbove(trials[a], trials[b]); });
    return order;
}

// Whether results `a` make the network work better than `b`: results at all, then shorter queues.
bool worksBetter(const LayoutResults& a, const LayoutResults& b)
{
    if (a.any() != b.any())
        return a.any();
    return a.bestLongestQueue < b.bestLongestQueue;
}

// The search's working copy of the network with the changes made so far, and the sets it found.
class CRepairSearch {
public:
    CRepairSearch(const CNetwork& network, const RepairOptions& options)
        : m_Options(options),
          m_Channel(options.channel.value_or(nominalChannelParameters(network.frequencyBand()))),
          m_Work(layoutCopy(network)), m_Layout(layoutCutOf(*m_Work, m_Channel, options.threads))
    {
        m_Kinds = options.kinds;
        for (NodeChoice* choice : {&m_Kinds.antennas, &m_Kinds.mountings})
            if (choice->all) {
                // The nodes of the network as given; a relay keeps the mounting it is placed with.
                *choice = NodeChoice::none();
                choice->nodes.resize(static_cast<std::size_t>(network.nodeCount()));
                std::iota(choice->nodes.begin(), choice->nodes.end(), 0);
            }
        m_Plan.maxChanges = options.maxChanges;
        m_Plan.minimalCutBefore = m_Plan.minimalCutAfter = m_Layout.cut.size();
        if (m_Plan.robustBefore())
            m_Plan.resultsBefore = m_Plan.resultsAfter = resultsOfLayout(m_Layout, options.threads);
    }

    RepairPlan run()
    {
        if (m_Plan.worksBefore())
            return m_Plan;
        while (!robust() && changesLeft() && raiseCut()) {
        }
        if (!robust())
            return m_Plan;
        if (!m_Plan.resultsAfter)
            m_Plan.resultsAfter = resultsOfLayout(m_Layout, m_Options.threads);
        const std::size_t robustAt = m_Plan.suggestions.size();
        const LayoutResults robustResults = *m_Plan.resultsAfter;
        while (!m_Plan.resultsAfter->any() && changesLeft() && shortenQueues()) {
        }
        if (!m_Plan.resultsAfter->any()) {
            // Nothing within the changes left gives results: the fewest changes that make it robust.
            m_Plan.suggestions.resize(robustAt);
            m_Plan.minimalCutAfter =
                robustAt > 0 ? m_Plan.suggestions.back().minimalCutAfter : m_Plan.minimalCutBefore;
            m_Plan.resultsAfter = robustResults;
        }
        return m_Plan;
    }

private:
    bool robust() const { return m_Layout.cut.size() >= robustDegree; }
    bool changesLeft() const { return static_cast<int>(m_Plan.suggestions.size()) < m_Options.maxChanges; }

    std::vector<RepairChange> candidates(const std::vector<arma::uword>& weak) const
    {
        return repairCandidates(*m_Work, m_Layout, weak, m_Kinds, m_Options.placement, m_Options.threads);
    }

    // Makes the change that raises the cut most; false when none raises the score.
    bool raiseCut()
    {
        const std::vector<arma::uword> weak = weakNodes(m_Layout.linkMetrics, m_Layout.cut.size());
        const std::vector<RepairChange> changes = candidates(weak);
        const std::vector<Trial> trials = trialsOf(*m_Work, m_Layout, changes, weak, m_Options.threads);
        const std::vector<std::size_t> order = byRank(trials);
        if (order.empty() || !(trials[order.front()].score > repairScoreOf(m_Layout.linkMetrics, weak)))
            return false;
        make(changes[order.front()], layoutAfter(changes[order.front()]));
        return true;
    }

    // Of the best-ranked changes that keep the layout robust, makes the one whose results are best
    // by a run; false when none shortens the queues.
    bool shortenQueues()
    {
        const std::vector<arma::uword> weak = weakNodes(m_Layout.linkMetrics, m_Layout.cut.size());
        std::vector<RepairChange> changes = candidates(weak);
        // Other mountings for the two ends of the link whose queue held the results up come first.
        const std::size_t atQueue = changes.size();
        if (const auto& link = m_Plan.resultsAfter->longestQueueLink)
            for (arma::uword end : {link->first, link->second})
                for (int type :
                     m_Kinds.mountingsFor(static_cast<int>(end), m_Work->node(end)->buildingType()))
                    changes.push_back({RepairChange::Kind::BuildingType, static_cast<int>(end), type});
        const std::vector<Trial> trials = trialsOf(*m_Work, m_Layout, changes, weak, m_Options.threads);
        std::vector<std::size_t> order(changes.size() - atQueue);
        std::iota(order.begin(), order.end(), atQueue);
        for (std::size_t k : byRank(trials))
            if (k < atQueue)
                order.push_back(k);
        const double nodes = static_cast<double>(m_Layout.linkMetrics.n_rows);
        const auto runs = std::clamp<std::size_t>(
            static_cast<std::size_t>(kResultTrialBudget / (nodes * nodes)), 1, kMostResultTrials);
        std::optional<std::size_t> best;
        LayoutCut bestLayout;
        LayoutResults bestResults = *m_Plan.resultsAfter;
        std::size_t tried = 0;
        for (std::size_t k : order) {
            if (tried == runs)
                break;
            if (trials[k].score.cut < robustDegree)
                continue;
            ++tried;
            LayoutCut layout = layoutAfter(changes[k]);
            const LayoutResults results = resultsOfLayout(layout, m_Options.threads);
            if (worksBetter(results, bestResults)) {
                best = k;
                bestLayout = std::move(layout);
                bestResults = results;
            }
        }
        if (!best)
            return false;
        make(changes[*best], std::move(bestLayout));
        m_Plan.resultsAfter = bestResults;
        return true;
    }

    LayoutCut layoutAfter(const RepairChange& change) const
    {
        const std::unique_ptr<CNetwork> changed = layoutCopy(*m_Work);
        applyRepairChange(*changed, change);
        return layoutCutOf(*changed, m_Channel, m_Options.threads);
    }

    void make(const RepairChange& change, LayoutCut layout)
    {
        RepairSuggestion suggestion;
        suggestion.change = change;
        if (change.kind == RepairChange::Kind::BuildingType) {
            const CNetworkNode& node = *m_Work->node(change.node);
            suggestion.name = node.name();
            suggestion.fromType = node.buildingType();
            suggestion.change.latitude = node.latitude();
            suggestion.change.longitude = node.longitude();
        }
        applyRepairChange(*m_Work, suggestion.change);
        if (change.kind == RepairChange::Kind::NewNode)
            suggestion.name = m_Work->nodes().back()->name();
        m_Layout = std::move(layout);
        suggestion.minimalCutAfter = m_Plan.minimalCutAfter = m_Layout.cut.size();
        m_Plan.suggestions.push_back(std::move(suggestion));
    }

    const RepairOptions& m_Options;
    const ChannelParameters m_Channel; // the project's calibration or the nominal model
    RepairKinds m_Kinds;
    std::unique_ptr<CNetwork> m_Work;
    LayoutCut m_Layout;
    RepairPlan m_Plan;
};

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
    return CRepairSearch(network, options).run();
}

void applyRepairPlan(CNetwork& network, const RepairPlan& plan)
{
    for (const RepairSuggestion& suggestion : plan.suggestions)
        applyRepairChange(network, suggestion.change);
}
