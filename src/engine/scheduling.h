#pragma once
#include <optional>
#include <vector>

#include <armadillo>

#include "engine/powercontrol.h"
#include "engine/simulationparameters.h"

class CRunContext;

// The links that carry traffic, as (from, to) node pairs in row-major order of linkFlows.
using FlowLinks = std::vector<SlotLink>;

// The order in which a slot tries the links: by backlog relative to arrivals, largest first
// (non-finite ratios count as the largest double; equal ratios keep the link order), or drawn at
// random, or by backlog alone, as the parameters select.
std::vector<arma::uword> schedulingOrder(const arma::vec& accTargets, const arma::vec& targetLinkRates,
                                         const SimulationParameters& params);

// Per-slot bookkeeping of the greedy selection: which positions of the order were tried and which
// nodes are already busy in this slot.
struct SlotSelectionState {
    std::vector<int> positionState; // 0 untried, 1 taken, -1 passed over
    std::vector<char> nodeBusy;
};

// The next link of the order whose two nodes are both still free in this slot, or none. Raises the
// cancellation error when a cancel request is set.
std::optional<arma::uword> nextSchedulableLink(SlotSelectionState& state,
                                               const std::vector<arma::uword>& order,
                                               const FlowLinks& flowLinks, const CRunContext& context);

// The links admitted to one slot, in admission order, with their powers and interference system.
struct SlotSchedule {
    std::vector<arma::uword> activeLinks;
    arma::vec p;
    InterferenceSystem system;
    arma::vec gamma;
};

// How a slot decides whether a grown link set may share it. The reference decision runs
// balancePowers on every grown set, obeying the context's cancel request; a faster one may leave
// the powers of the final set to powersOf.
class CSlotAdmission {
public:
    struct Decision {
        bool admitted = false;
        std::optional<arma::vec> p; // the grown set's powers, when the decision computed them
    };
    explicit CSlotAdmission(const CRunContext& context) : m_Context(context) {}
    virtual ~CSlotAdmission() = default;
    virtual void beginSlot() {}
    virtual Decision tryGrownSet(const arma::vec& gamma, const InterferenceSystem& grown,
                                 const SimulationParameters& params);
    // The powers of the slot's final set when its last admission left them open.
    virtual arma::vec powersOf(const arma::vec& gamma, const InterferenceSystem& system,
                               const SimulationParameters& params);

private:
    const CRunContext& m_Context;
};

// Admits links greedily in the given order while the admission finds them feasible.
SlotSchedule scheduleSlot(const arma::mat& G, const FlowLinks& flowLinks,
                          const std::vector<arma::uword>& order, const arma::vec& accTargets,
                          const arma::vec& targetLinkRates, const SimulationParameters& params,
                          const CRunContext& context, CSlotAdmission& admission);
