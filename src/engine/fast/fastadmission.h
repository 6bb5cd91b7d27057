#pragma once
#include "engine/fast/feasibility.h"
#include "engine/scheduling.h"

// The slot admission of the fast engine. It decides each grown set by the LU test of its balancing
// factor and computes powers once per slot, for the final set, from the single eigen-decomposition
// that balancePowers would take them from. Wherever a decision or the binding link is too close
// to call, it asks balancePowers itself, so slots come out exactly as with the reference admission.
class CFastSlotAdmission : public CSlotAdmission {
public:
    CFastSlotAdmission(double pmax, const CRunContext& context) : CSlotAdmission(context), m_Test(pmax) {}

    void beginSlot() override;
    Decision tryGrownSet(const arma::vec& gamma, const InterferenceSystem& grown,
                         const SimulationParameters& params) override;
    arma::vec powersOf(const arma::vec& gamma, const InterferenceSystem& system,
                       const SimulationParameters& params) override;

    // How often each path was taken, for the benchmark's profile.
    struct Counts {
        unsigned long long decided = 0;      // grown sets decided by the LU test
        unsigned long long eigenChecked = 0; // grown sets handed to balancePowers
        unsigned long long singleEigen = 0;  // final powers from one eigen-decomposition
        unsigned long long fullPowers = 0;   // final powers from balancePowers
    };
    const Counts& counts() const { return m_Counts; }

private:
    CFeasibilityTest m_Test;
    Counts m_Counts;
};
