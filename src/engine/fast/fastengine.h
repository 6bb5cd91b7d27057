#pragma once
#include "engine/simulationengine.h"

// The engine that users run: the same results as the reference engine bit for bit, with up to
// `threads` threads. It finds the minimal cut with ComputeMinimalCutFast, lists and routes the
// candidate sets beside the cut (when it has threads to spare) with one routing pass for all of
// them, and evaluates `threads` candidates at a time with the fast slot admission. BLAS stays at one
// thread from the moment a fast engine exists, as its threads need the cores.
class CFastEngine : public CSimulationEngine {
public:
    explicit CFastEngine(unsigned threads);

    unsigned threads() const override { return m_nThreads; }
    CutEdgeList minimalCut(const arma::mat& linkMetrics) const override;
    std::future<CandidateRoutes> routeCandidates(const arma::mat& linkMetrics,
                                                 CandidateLister list) const override;
    // Each candidate is routed on its own when the routing found no routes for all. Progress is the
    // share of all slots done. A cancel request stops every candidate within its current slot.
    void evaluateCandidates(const EvaluationInputs& inputs, const CandidateRoutes& routes,
                            CRunContext& context, const CandidateSink& deliver) const override;

private:
    unsigned m_nThreads;
};
