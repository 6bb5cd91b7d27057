#pragma once
#include "engine/simulationengine.h"

// The stages in their literal form, one candidate after the other on the calling
// thread: the oracle the fast engine is measured and tested against.
class CReferenceEngine : public CSimulationEngine {
public:
    unsigned threads() const override { return 1; }
    // The graph library's minimal cut.
    CutEdgeList minimalCut(const arma::mat& linkMetrics) const override;
    // Lists the candidates after the robustness check, when the future is asked; each candidate is
    // routed when it is evaluated.
    std::future<CandidateRoutes> routeCandidates(const arma::mat& linkMetrics,
                                                 CandidateLister list) const override;
    // Progress at the start of candidate k of K is k * 100 / K, and rises with its slots within
    // that candidate's share.
    void evaluateCandidates(const EvaluationInputs& inputs, const CandidateRoutes& routes,
                            CRunContext& context, const CandidateSink& deliver) const override;
};
