/*
 * Decides slot admission with a quick feasibility test and falls back to the base class when that
 * test is unsure or the binding link is not confirmed. beginSlot clears the test's state,
 * tryGrownSet judges each grown set, and powersOf works out the powers of a set.
 */
#include "engine/fast/fastadmission.h"

#include <cmath>

#include "engine/powercontrol.h"

namespace {

// How far the eigen-decomposition's factor may lie from the LU test's root before the root is
// not trusted to have picked the binding link.
constexpr double kFactorAgreement = 1e-11;

} // namespace

void CFastSlotAdmission::beginSlot()
{
    m_Test.clear();
}

CSlotAdmission::Decision CFastSlotAdmission::tryGrownSet(const arma::vec& gamma,
                                                         const InterferenceSystem& grown,
                                                         const SimulationParameters& params)
{
    switch (m_Test.tryLastLink(gamma, grown.V, grown.z)) {
    case Verdict::Yes:
        ++m_Counts.decided;
        m_Test.commit();
        return {true, std::nullopt};
    case Verdict::No:
        ++m_Counts.decided;
        return {};
    case Verdict::Unsure:
        break;
    }
    ++m_Counts.eigenChecked;
    Decision decision = CSlotAdmission::tryGrownSet(gamma, grown, params);
    // Both paths commit exactly when the set is admitted, so the test's state follows the admitted
    // links whichever way the decision fell.
    if (decision.admitted)
        m_Test.commit();
    return decision;
}

arma::vec CFastSlotAdmission::powersOf(const arma::vec& gamma, const InterferenceSystem& system,
                                       const SimulationParameters& params)
{
    if (const auto binding = findBindingLink(gamma, system.V, system.z, params.maxTxPowerMw)) {
        const auto [lambda, vector] = balancingEigenpair(binding->index, gamma, system, params);
        // The tolerance is relative: for a root of 2 the factor may differ by at most 2e-11.
        if (std::abs(lambda - binding->lambda) <= kFactorAgreement * binding->lambda) {
            ++m_Counts.singleEigen;
            return powersAtLimit(vector, binding->index, params);
        }
    }
    ++m_Counts.fullPowers;
    return CSlotAdmission::powersOf(gamma, system, params);
}
