#include "engine/fast/fastengine.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/fast/blasthreads.h"
#include "engine/fast/fastadmission.h"
#include "engine/fast/fastminimalcut.h"
#include "engine/fast/fastrouting.h"
#include "engine/minimalcut.h"
#include "engine/routing.h"
#include "engine/run/callbacknotifier.h"
#include "engine/run/runcontext.h"

namespace {

// Thrown inside a worker to drop a candidate whose result no longer matters, because a candidate
// before it failed and the run ends with that failure.
struct CandidateDropped {};

// What the workers share with the calling thread.
class CSharedProgress {
public:
    explicit CSharedProgress(std::size_t candidateCount)
        : m_nSlotsPerPercent(std::max<int>(1, static_cast<int>(candidateCount) * kSlotCount / 100)),
          m_Results(candidateCount),
          // NOLINTNEXTLINE(bugprone-throw-keyword-missing): a list of errors, to be rethrown later
          m_Errors(candidateCount)
    {
    }

    // Called by a worker after each slot; wakes the calling thread only when the progress can
    // have moved by a percent.
    void slotDone()
    {
        if ((m_nSlotsDone.fetch_add(1) + 1) % m_nSlotsPerPercent == 0)
            m_Changed.notify_one();
    }
    void candidateDone(std::size_t k, std::optional<CandidateResult> result, std::exception_ptr error,
                       int slotsLeft)
    {
        m_nSlotsDone.fetch_add(slotsLeft);
        {
            std::lock_guard lock(m_Mutex);
            m_Results[k] = std::move(result);
            m_Errors[k] = std::move(error);
            ++m_nFinished;
            ++m_nVersion;
            if (m_Errors[k])
                m_nFirstFailed = std::min(m_nFirstFailed.load(), k);
        }
        m_Changed.notify_one();
    }
    bool dropped(std::size_t k) const { return k > m_nFirstFailed.load(); }

    int slotsDone() const { return m_nSlotsDone.load(); }

    // Waits until a candidate finished or a slot was done, at most a moment (a slot's wake-up may
    // pass unseen; a finished candidate's cannot); hands over, in candidate order, what is ready.
    // Returns false once every candidate finished and everything was handed over.
    template <typename Deliver>
    bool collect(Deliver&& deliver, std::size_t& nextToDeliver, std::exception_ptr& failure)
    {
        std::unique_lock lock(m_Mutex);
        m_Changed.wait_for(lock, std::chrono::milliseconds(50), [&] {
            return m_nVersion != m_nSeenVersion || m_nSlotsDone.load() != m_nSeenSlots;
        });
        m_nSeenVersion = m_nVersion;
        m_nSeenSlots = m_nSlotsDone.load();
        while (nextToDeliver < m_Results.size() && !failure
               && (m_Results[nextToDeliver] || m_Errors[nextToDeliver])) {
            if (m_Errors[nextToDeliver]) {
                failure = m_Errors[nextToDeliver];
                break;
            }
            CandidateResult result = std::move(*m_Results[nextToDeliver]);
            m_Results[nextToDeliver].reset();
            lock.unlock();
            deliver(nextToDeliver, std::move(result));
            lock.lock();
            ++nextToDeliver;
        }
        return m_nFinished < m_Results.size();
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    const int m_nSlotsPerPercent;
    std::atomic<int> m_nSlotsDone{0};
    std::atomic<std::size_t> m_nFirstFailed{static_cast<std::size_t>(-1)};
    std::size_t m_nFinished = 0;
    std::size_t m_nVersion = 0; // finished candidates, as counted under the lock
    std::size_t m_nSeenVersion = 0;
    int m_nSeenSlots = 0;
    std::vector<std::optional<CandidateResult>> m_Results;
    std::vector<std::exception_ptr> m_Errors;
};

} // namespace

CFastEngine::CFastEngine(unsigned threads) : m_nThreads(std::max(1u, threads))
{
    useSingleBlasThread();
}

CutEdgeList CFastEngine::minimalCut(const arma::mat& linkMetrics) const
{
    return ComputeMinimalCutFast(linkMetrics, goodLinkLimit, m_nThreads);
}

std::future<CandidateRoutes> CFastEngine::routeCandidates(const arma::mat& linkMetrics,
                                                          CandidateLister list) const
{
    auto route = [&linkMetrics, list = std::move(list), threads = m_nThreads] {
        CandidateRoutes routed{list(), std::nullopt};
        if (!routed.candidates.empty())
            routed.sinkRoutes = routeFromSink(linkMetrics, routed.candidates, threads);
        return routed;
    };
    // With threads to spare the routing runs beside the minimal cut; both read only the metrics.
    return std::async(m_nThreads > 1 ? std::launch::async : std::launch::deferred, std::move(route));
}

void CFastEngine::evaluateCandidates(const EvaluationInputs& inputs, const CandidateRoutes& routes,
                                     CRunContext& context, const CandidateSink& deliver) const
{
    const std::vector<arma::urowvec>& candidates = routes.candidates;
    const std::size_t count = candidates.size();
    if (count == 0)
        return;

    // The workers yield once per slot on their own; the run's notifier stays with this thread, and
    // giving up the time slice at every trial only costs system calls when every core has work.
    CCallbackRunNotifier workerNotifier(context.session());
    workerNotifier.onYield = [] {};
    const CRunContext workerContext = context.withNotifier(workerNotifier);

    const arma::uword n = inputs.n;
    CSharedProgress shared(count);
    std::atomic<std::size_t> nextCandidate{0};
    const auto work = [&] {
        for (std::size_t k = nextCandidate.fetch_add(1); k < count; k = nextCandidate.fetch_add(1)) {
            int slots = 0;
            try {
                if (shared.dropped(k))
                    throw CandidateDropped{};
                // The flows read only the virtual sink's row.
                const SinkRoutes sinkRoutes =
                    routes.sinkRoutes
                        ? (*routes.sinkRoutes)[k]
                        : SinkRoutes(
                            buildRoutingMatrix(extendLinkMetrics(inputs.linkMetrics, candidates[k])).row(n));
                CFastSlotAdmission admission(inputs.params.maxTxPowerMw, workerContext);
                CandidateResult result = evaluateRoutedCandidate(inputs, candidates[k], sinkRoutes,
                                                                 workerContext, admission, [&](int) {
                                                                     ++slots;
                                                                     std::this_thread::yield();
                                                                     shared.slotDone();
                                                                     if (shared.dropped(k))
                                                                         throw CandidateDropped{};
                                                                 });
                shared.candidateDone(k, std::move(result), nullptr, kSlotCount - slots);
            } catch (const CandidateDropped&) {
                shared.candidateDone(k, std::nullopt, nullptr, kSlotCount - slots);
            } catch (...) {
                shared.candidateDone(k, std::nullopt, std::current_exception(), kSlotCount - slots);
            }
        }
    };

    const unsigned workerCount = static_cast<unsigned>(std::clamp<std::size_t>(m_nThreads, 1, count));
    std::exception_ptr failure;
    {
        std::vector<std::jthread> workers;
        workers.reserve(workerCount);
        for (unsigned t = 0; t < workerCount; ++t)
            workers.emplace_back(work);

        const int totalSlots = static_cast<int>(count) * kSlotCount;
        int reported = context.progress();
        std::size_t nextToDeliver = 0;
        for (bool running = true; running;) {
            running = shared.collect(deliver, nextToDeliver, failure);
            const int percent = static_cast<int>(shared.slotsDone() * 100.0 / totalSlots);
            if (percent > reported) {
                reported = percent;
                context.reportProgress(percent);
            }
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}
