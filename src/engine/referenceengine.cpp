/*
 * Runs the stages one after the other on the calling thread, handing over each candidate's result
 * before the next candidate starts.
 */
#include "engine/referenceengine.h"

#include "engine/minimalcut.h"
#include "engine/run/runcontext.h"
#include "engine/run/runnotifier.h"

CutEdgeList CReferenceEngine::minimalCut(const arma::mat& linkMetrics) const
{
    return ComputeMinimalCut(linkMetrics, goodLinkLimit);
}

std::future<CandidateRoutes> CReferenceEngine::routeCandidates(const arma::mat&, CandidateLister list) const
{
    // A deferred task starts no thread: `list` runs inside the first get() or wait() on the
    // future, on the thread that makes that call.
    return std::async(std::launch::deferred, [list = std::move(list)] {
        return CandidateRoutes{list(), std::nullopt};
    });
}

void CReferenceEngine::evaluateCandidates(const EvaluationInputs& inputs, const CandidateRoutes& routes,
                                          CRunContext& context, const CandidateSink& deliver) const
{
    const auto count = static_cast<int>(routes.candidates.size());
    for (int k = 0; k < count; ++k) {
        // Three candidates start at 0, 33 and 66 percent. With no candidates the loop is skipped,
        // so the division never sees a zero.
        const int p = (k * 100) / count;
        context.setSpan({p, count});
        context.reportProgress(p);
        // Yielding before the check lets a cancel request that arrives meanwhile stop the run
        // before another candidate is evaluated.
        context.notifier().yield();
        context.throwIfCancelled();
        const auto index = static_cast<std::size_t>(k);
        deliver(index, evaluateCandidate(inputs, routes.candidates[index], context));
    }
}
