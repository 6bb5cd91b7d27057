/*
 * Chooses the links that transmit together in one slot. An order of link indices is walked from
 * the front; each link whose two nodes are free is reserved and joined to the set so far, and the
 * admission decides whether the grown set holds. The first refusal ends the slot. The selection
 * state lives for one slot, while the admission belongs to the caller and is told when sharing
 * begins.
 */
#include "engine/scheduling.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <stdexcept>

#include "engine/run/runcontext.h"
#include "engine/run/runnotifier.h"

namespace {

std::vector<arma::uword> sortedDescending(const arma::vec& keys)
{
    std::vector<arma::uword> order(keys.n_elem);
    std::iota(order.begin(), order.end(), arma::uword{0});
    const double* key = keys.memptr();
    // Stable, so equal keys stay in index order: keys 2, 5, 5 give 1, 2, 0. A NaN key would break
    // the ordering the sort relies on.
    std::stable_sort(order.begin(), order.end(),
                     [key](arma::uword a, arma::uword b) { return key[a] > key[b]; });
    return order;
}

} // namespace

std::vector<arma::uword> schedulingOrder(const arma::vec& accTargets, const arma::vec& targetLinkRates,
                                         const SimulationParameters& params)
{
    const arma::uword count = accTargets.n_elem;
    if (params.randomOrder) {
        if (count == 0)
            return {};
        // Draws with replacement, both bounds included: three links may give 2, 0, 2. A repeated
        // link is passed over later because its nodes are already busy.
        const arma::uvec drawn =
            arma::randi<arma::uvec>(count, arma::distr_param(0, static_cast<int>(count) - 1));
        return std::vector<arma::uword>(drawn.begin(), drawn.end());
    }
    if (params.ratioOrder) {
        arma::vec ratio = accTargets / targetLinkRates;
        // A zero rate gives infinity, or NaN for 0 / 0; both become the largest double, so such
        // links go first and the sort sees only comparable keys.
        ratio.transform([](double r) { return std::isfinite(r) ? r : std::numeric_limits<double>::max(); });
        return sortedDescending(ratio);
    }
    return sortedDescending(accTargets);
}

std::optional<arma::uword> nextSchedulableLink(SlotSelectionState& state,
                                               const std::vector<arma::uword>& order,
                                               const FlowLinks& flowLinks, const CRunContext& context)
{
    const auto untried = std::find(state.positionState.begin(), state.positionState.end(), 0);
    if (untried == state.positionState.end())
        return std::nullopt;
    auto pos = static_cast<size_t>(untried - state.positionState.begin());
    // An empty order still has one untried entry in the state that scheduleSlot builds, so the
    // position is checked against the order as well.
    if (pos >= order.size())
        return std::nullopt;
    for (;;) {
        context.throwIfCancelled();
        const arma::uword l = order[pos];
        const SlotLink& link = flowLinks.at(l);
        if (!state.nodeBusy[link.tx] && !state.nodeBusy[link.rx]) {
            // Both nodes are reserved before the admission is asked. A refused link keeps them,
            // which does not matter because scheduleSlot stops at the refusal.
            state.nodeBusy[link.tx] = 1;
            state.nodeBusy[link.rx] = 1;
            state.positionState[pos] = 1;
            return l;
        }
        // Final for this slot, since busy nodes are not freed. With links 0-1, 1-2 and 2-3 in that
        // order, the second is passed over and the third is taken.
        state.positionState[pos] = -1;
        if (++pos >= order.size())
            return std::nullopt;
    }
}

CSlotAdmission::Decision CSlotAdmission::tryGrownSet(const arma::vec& gamma, const InterferenceSystem& grown,
                                                     const SimulationParameters& params)
{
    auto [p, lambda] = balancePowers(gamma.n_elem, gamma, grown, params, m_Context);
    // A lambda of exactly 1 is still admitted; a refusal carries no powers.
    if (lambda > 1.0)
        return {};
    return {true, std::move(p)};
}

arma::vec CSlotAdmission::powersOf(const arma::vec& gamma, const InterferenceSystem& system,
                                   const SimulationParameters& params)
{
    // Repeats the balance on the final set and keeps only the powers; needed when an overriding
    // decision admitted the set without computing them.
    return balancePowers(gamma.n_elem, gamma, system, params, m_Context).first;
}

SlotSchedule scheduleSlot(const arma::mat& G, const FlowLinks& flowLinks,
                          const std::vector<arma::uword>& order, const arma::vec& accTargets,
                          const arma::vec& targetLinkRates, const SimulationParameters& params,
                          const CRunContext& context, CSlotAdmission& admission)
{
    const double n0 = noisePower(params.bandwidthHz);
    const double pmax = params.maxTxPowerMw;
    SlotSelectionState state;
    state.positionState.assign(std::max<size_t>(order.size(), 1), 0);
    state.nodeBusy.assign(G.n_rows, 0);

    // All nodes are free here, so the first position is taken and only an empty order yields
    // nothing.
    const std::optional<arma::uword> first = nextSchedulableLink(state, order, flowLinks, context);
    if (!first)
        throw std::logic_error("scheduleSlot(): no link to schedule");
    SlotSchedule slot;
    slot.activeLinks = {*first};
    std::vector<SlotLink> admitted = {flowLinks[*first]};
    slot.system = singleLinkSystem(G, admitted.front(), n0);
    slot.p = arma::vec{pmax};
    // The lone link is judged by its backlog alone; once a second link is tried, its target rate
    // counts too.
    slot.gamma = requiredSir(arma::vec{accTargets(*first) / params.slotDuration}, params);

    // Only when the first link has margin at full power is it worth trying to share the slot.
    if (!(pmax / slot.system.z(0).real() > slot.gamma(0)))
        return slot;
    // Reached only when the slot may be shared, so a slot that keeps its lone link never starts
    // the admission.
    admission.beginSlot();
    bool powersOpen = false;
    for (;;) {
        context.throwIfCancelled();
        context.notifier().yield();
        const std::optional<arma::uword> next = nextSchedulableLink(state, order, flowLinks, context);
        if (!next)
            break;
        InterferenceSystem grown = extendInterferenceSystem(slot.system, admitted, flowLinks[*next], G, n0);
        std::vector<arma::uword> candidates = slot.activeLinks;
        candidates.push_back(*next);
        // Requirements are rebuilt for the whole set, in candidate order. With a slot duration of
        // 1, a backlog of 300 against a target rate of 200 needs 300, and a backlog of 50 needs
        // 200.
        arma::vec need(candidates.size());
        for (size_t i = 0; i < candidates.size(); ++i)
            need(i) =
                std::max(accTargets(candidates[i]) / params.slotDuration, targetLinkRates(candidates[i]));
        arma::vec gamma = requiredSir(need, params);
        CSlotAdmission::Decision decision = admission.tryGrownSet(gamma, grown, params);
        // Links further down the order are not tried after a refusal. The slot is still that of
        // the last admitted set, because the grown values are moved in only below.
        if (!decision.admitted)
            break;
        slot.activeLinks = std::move(candidates);
        // Appended in step with activeLinks, so index i means the same link in both.
        admitted.push_back(flowLinks[*next]);
        // Follows the latest admission only: without powers, slot.p still belongs to a smaller
        // set; a later decision that brings powers settles it again.
        powersOpen = !decision.p;
        if (decision.p)
            slot.p = std::move(*decision.p);
        slot.system = std::move(grown);
        slot.gamma = std::move(gamma);
    }
    // Computed once for the final set rather than after each admission.
    if (powersOpen)
        slot.p = admission.powersOf(slot.gamma, slot.system, params);
    return slot;
}
