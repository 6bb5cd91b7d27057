#include "engine/fast/fastrouting.h"

#include <algorithm>
#include <barrier>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/fast/avx2clone.h"
#include "engine/parallel.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Iterations done together: each column takes this many in a row while it is in the cache. With
// several threads the blocks are longer, so that they wait for each other less often.
constexpr arma::uword kBlock = 16;
constexpr arma::uword kSharedBlock = 32;
// Fewer columns than this are not worth a thread of their own.
constexpr arma::uword kColumnsPerThread = 64;

// The sink row of one candidate while the pass runs.
struct SinkRow {
    std::vector<double> distance;
    SinkRoutes predecessor;
};

SinkRow initialSinkRow(arma::uword n, const arma::urowvec& candidate)
{
    SinkRow row{std::vector<double>(n, kInf), SinkRoutes(n, arma::fill::zeros)};
    for (arma::uword a : candidate) {
        row.distance[a] = 0.0;
        row.predecessor[a] = n;
    }
    return row;
}

// Predecessors inside the pass take half the memory of the routes they make (a town has fewer
// than 2^32 nodes).
using Pred = std::uint32_t;

// One iteration k for a sink row: the extended pass's relaxation of row N through node k.
void relaxSinkRow(SinkRow& row, arma::uword k, const double* distanceRowK, const Pred* predRowK,
                  arma::uword n)
{
    const double viaK = row.distance[k];
    if (viaK == kInf)
        return; // inf + x is inf, which never beats anything under the strict comparison
    for (arma::uword j = 0; j < n; ++j) {
        const double sum = viaK + distanceRowK[j];
        if (row.distance[j] > sum) {
            row.distance[j] = sum;
            row.predecessor[j] = predRowK[j];
        }
    }
}

// Iteration k for column j: D(i, j) > D(i, k) + D(k, j) for every i, four rows to a vector (in
// one register where the processor has AVX2): the comparison's lane masks pick both the sum and the
// predecessor, which the vectorizer does not do on its own for a double comparison choosing an
// integer. Most entries keep their route, so eight rows are compared before any is written.
VELORA_WITH_AVX2_CLONE void relaxColumn(double* __restrict columnJ, Pred* __restrict predJ,
                                        const double* __restrict columnK, double dkj, Pred pkj, arma::uword n)
{
    using Doubles = double __attribute__((vector_size(32)));
    using Words = std::uint64_t __attribute__((vector_size(32)));
    using Preds = Pred __attribute__((vector_size(16)));
    using WideMask = std::int64_t __attribute__((vector_size(32)));
    using PredMask = std::int32_t __attribute__((vector_size(16)));
    constexpr arma::uword kLanes = 4;
    constexpr arma::uword kVectors = 2;
    const Doubles dkjs = {dkj, dkj, dkj, dkj};
    const Preds pkjs = {pkj, pkj, pkj, pkj};
    arma::uword i = 0;
    for (; i + kLanes * kVectors <= n; i += kLanes * kVectors) {
        Doubles sum[kVectors];
        Doubles old[kVectors];
        Words shorter[kVectors];
        Words any = {0, 0, 0, 0};
        for (arma::uword v = 0; v < kVectors; ++v) {
            Doubles k;
            std::memcpy(&k, columnK + i + kLanes * v, sizeof k);
            std::memcpy(&old[v], columnJ + i + kLanes * v, sizeof old[v]);
            sum[v] = k + dkjs;
            shorter[v] = reinterpret_cast<Words>(old[v] > sum[v]);
            any |= shorter[v];
        }
        if (!(any[0] | any[1] | any[2] | any[3]))
            continue;
        for (arma::uword v = 0; v < kVectors; ++v) {
            Preds p;
            std::memcpy(&p, predJ + i + kLanes * v, sizeof p);
            const Words d = (reinterpret_cast<Words>(sum[v]) & shorter[v])
                            | (reinterpret_cast<Words>(old[v]) & ~shorter[v]);
            // The lanes' all-ones or zero masks, narrowed to the predecessors' width.
            const auto pick = reinterpret_cast<Preds>(
                __builtin_convertvector(reinterpret_cast<WideMask>(shorter[v]), PredMask));
            p = (pkjs & pick) | (p & ~pick);
            std::memcpy(columnJ + i + kLanes * v, &d, sizeof d);
            std::memcpy(predJ + i + kLanes * v, &p, sizeof p);
        }
    }
    for (; i < n; ++i) {
        const double sum = columnK[i] + dkj;
        if (columnJ[i] > sum) {
            columnJ[i] = sum;
            predJ[i] = pkj;
        }
    }
}

// The pass over the real nodes, a block of iterations at a time.
//
// At iteration k, column j changes through column k and its own entries D(k, j), P(k, j) alone, and
// column k does not change (its sums add the non-negative D(k, k)). So each column can take the
// block's iterations one after the other on its own, given column k as it stood at iteration k:
// the block's own columns go first, in the plain order, and leave those states behind. Every entry
// sees the same comparisons with the same operands as in the plain order. Row k as it stood at
// iteration k, which the sink rows read, is taken from each column on the way.
class CBlockedPass {
public:
    CBlockedPass(const arma::mat& linkMetrics, const std::vector<arma::urowvec>& candidates,
                 arma::uword block)
        : m_n(linkMetrics.n_rows), m_Block(block), m_Distance(m_n, m_n), m_Pred(m_n, m_n, arma::fill::zeros),
          m_PivotColumns(m_n, block), m_DistanceRows(block * m_n), m_PredRows(block * m_n)
    {
        for (arma::uword j = 0; j < m_n; ++j)
            for (arma::uword i = 0; i < m_n; ++i) {
                const double m = linkMetrics(i, j);
                m_Distance(i, j) = m < kInf ? m : kInf;
                if (m < kInf)
                    m_Pred(i, j) = static_cast<Pred>(i);
            }
        m_Rows.reserve(candidates.size());
        for (const auto& candidate : candidates)
            m_Rows.push_back(initialSinkRow(m_n, candidate));
    }

    arma::uword blockCount() const { return (m_n + m_Block - 1) / m_Block; }

    // The block's own columns through the block's iterations, in the plain order.
    void pivotColumns(arma::uword block)
    {
        const auto [first, last] = range(block);
        for (arma::uword k = first; k < last; ++k) {
            std::copy_n(m_Distance.colptr(k), m_n, m_PivotColumns.colptr(k - first));
            for (arma::uword j = first; j < last; ++j) {
                keepRowEntry(j, k, first);
                if (j != k)
                    iterate(j, k, m_PivotColumns.colptr(k - first));
            }
        }
    }

    // Columns [from, to) outside the block through the block's iterations.
    void otherColumns(arma::uword block, arma::uword from, arma::uword to)
    {
        const auto [first, last] = range(block);
        for (arma::uword j = from; j < to; ++j) {
            if (j >= first && j < last)
                continue;
            for (arma::uword k = first; k < last; ++k) {
                keepRowEntry(j, k, first);
                iterate(j, k, m_PivotColumns.colptr(k - first));
            }
        }
    }

    // The block's iterations for every `stride`-th sink row from `firstRow` on.
    void sinkRows(arma::uword block, std::size_t firstRow, std::size_t stride)
    {
        const auto [first, last] = range(block);
        for (std::size_t r = firstRow; r < m_Rows.size(); r += stride)
            for (arma::uword k = first; k < last; ++k)
                relaxSinkRow(m_Rows[r], k, &m_DistanceRows[(k - first) * m_n], &m_PredRows[(k - first) * m_n],
                             m_n);
    }

    std::vector<SinkRoutes> result()
    {
        std::vector<SinkRoutes> routes;
        routes.reserve(m_Rows.size());
        for (auto& row : m_Rows)
            routes.push_back(std::move(row.predecessor));
        return routes;
    }

private:
    std::pair<arma::uword, arma::uword> range(arma::uword block) const
    {
        const arma::uword first = block * m_Block;
        return {first, std::min(first + m_Block, m_n)};
    }

    void iterate(arma::uword j, arma::uword k, const double* columnK)
    {
        const double dkj = m_Distance(k, j);
        if (dkj != kInf)
            relaxColumn(m_Distance.colptr(j), m_Pred.colptr(j), columnK, dkj, m_Pred(k, j), m_n);
    }

    void keepRowEntry(arma::uword j, arma::uword k, arma::uword first)
    {
        m_DistanceRows[(k - first) * m_n + j] = m_Distance(k, j);
        m_PredRows[(k - first) * m_n + j] = m_Pred(k, j);
    }

    arma::uword m_n;
    arma::uword m_Block;
    arma::mat m_Distance;
    arma::Mat<Pred> m_Pred;
    arma::mat m_PivotColumns;           // column k of the block as it stood at iteration k
    std::vector<double> m_DistanceRows; // row k of the block as it stood at iteration k
    std::vector<Pred> m_PredRows;
    std::vector<SinkRow> m_Rows;
};

} // namespace

bool sharedRoutingApplies(const arma::mat& linkMetrics)
{
    for (double m : linkMetrics)
        if (m < 0.0)
            return false;
    return true;
}

std::optional<std::vector<SinkRoutes>>
routeFromSink(const arma::mat& linkMetrics, const std::vector<arma::urowvec>& candidates, unsigned threads)
{
    if (!sharedRoutingApplies(linkMetrics) || linkMetrics.n_rows >= std::numeric_limits<Pred>::max())
        return std::nullopt;
    const arma::uword n = linkMetrics.n_rows;
    const unsigned workers = threadsFor(threads, n, kColumnsPerThread);
    CBlockedPass pass(linkMetrics, candidates, workers == 1 ? kBlock : kSharedBlock);
    if (workers == 1) {
        for (arma::uword b = 0; b < pass.blockCount(); ++b) {
            pass.pivotColumns(b);
            pass.otherColumns(b, 0, n);
            pass.sinkRows(b, 0, 1);
        }
        return pass.result();
    }

    // Every worker takes its share of the columns and of the sink rows; one of them does the
    // block's own columns first.
    std::barrier sync(workers);
    const auto work = [&](unsigned t) {
        const arma::uword from = n * t / workers;
        const arma::uword to = n * (t + 1) / workers;
        for (arma::uword b = 0; b < pass.blockCount(); ++b) {
            if (t == 0)
                pass.pivotColumns(b);
            sync.arrive_and_wait();
            pass.otherColumns(b, from, to);
            sync.arrive_and_wait();
            pass.sinkRows(b, t, workers);
            sync.arrive_and_wait();
        }
    };
    runOnThreads(workers, work);
    return pass.result();
}
