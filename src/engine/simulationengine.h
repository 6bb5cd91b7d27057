#pragma once
#include <cstddef>
#include <functional>
#include <future>
#include <optional>
#include <vector>

#include <armadillo>

#include "common/resultstable.h"
#include "engine/evaluation.h"
#include "engine/routing.h"

class CRunContext;

// The candidate sets of a run, with their routes when the engine found them before the evaluation.
struct CandidateRoutes {
    std::vector<arma::urowvec> candidates;
    // One sink row per candidate, or nothing: each candidate is then routed when it is evaluated.
    std::optional<std::vector<SinkRoutes>> sinkRoutes;
};

// Lists the candidate sets of the run.
using CandidateLister = std::function<std::vector<arma::urowvec>()>;
// Takes the result of candidate k.
using CandidateSink = std::function<void(std::size_t k, CandidateResult&& result)>;

// The stages of a run that an engine may carry out its own way. Every engine gives the results of
// the reference engine bit for bit.
class CSimulationEngine {
public:
    virtual ~CSimulationEngine() = default;

    // Threads that the channel and link metric stages may share.
    virtual unsigned threads() const = 0;

    // The minimal cut of the good links, edge for edge as ComputeMinimalCut lists it.
    virtual CutEdgeList minimalCut(const arma::mat& linkMetrics) const = 0;

    // Lists the candidate sets with `list` and routes them. The work may begin at once, beside the
    // minimal cut, and reads `linkMetrics` until the future is ready or released; an error of the
    // listing comes out of the future's get.
    virtual std::future<CandidateRoutes> routeCandidates(const arma::mat& linkMetrics,
                                                         CandidateLister list) const = 0;

    // Evaluates every candidate set as evaluateCandidate does and hands each result to `deliver` on
    // the calling thread, in candidate order. Progress rises through the context towards 100; a
    // cancel request raises the cancellation error, and the error of the first failing candidate in
    // candidate order is raised as the candidate loop would raise it.
    virtual void evaluateCandidates(const EvaluationInputs& inputs, const CandidateRoutes& routes,
                                    CRunContext& context, const CandidateSink& deliver) const = 0;
};
