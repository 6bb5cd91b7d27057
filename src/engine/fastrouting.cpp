#include "engine/fastrouting.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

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

// One iteration k for a sink row: the extended pass's relaxation of row N through node k.
void relaxSinkRow(SinkRow& row, arma::uword k, const double* distanceRowK, const arma::uword* predRowK,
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

// One column j of an iteration: D(i, j) > D(i, k) + D(k, j) for every i, kept branch-free so that
// the compiler can do several rows at once.
void relaxColumn(double* __restrict columnJ, arma::uword* __restrict predJ, const double* __restrict columnK,
                 double dkj, arma::uword pkj, arma::uword n)
{
    for (arma::uword i = 0; i < n; ++i) {
        const double sum = columnK[i] + dkj;
        const bool shorter = columnJ[i] > sum;
        columnJ[i] = shorter ? sum : columnJ[i];
        predJ[i] = shorter ? pkj : predJ[i];
    }
}

} // namespace

bool sharedRoutingApplies(const arma::mat& linkMetrics)
{
    for (double m : linkMetrics)
        if (m < 0.0)
            return false;
    return true;
}

std::optional<std::vector<SinkRoutes>> routeFromSink(const arma::mat& linkMetrics,
                                                     const std::vector<arma::urowvec>& candidates)
{
    if (!sharedRoutingApplies(linkMetrics))
        return std::nullopt;
    const arma::uword n = linkMetrics.n_rows;

    arma::mat distance(n, n);
    arma::Mat<arma::uword> pred(n, n, arma::fill::zeros);
    for (arma::uword j = 0; j < n; ++j)
        for (arma::uword i = 0; i < n; ++i) {
            const double m = linkMetrics(i, j);
            distance(i, j) = m < kInf ? m : kInf;
            if (m < kInf)
                pred(i, j) = i;
        }

    std::vector<SinkRow> rows;
    rows.reserve(candidates.size());
    for (const auto& candidate : candidates)
        rows.push_back(initialSinkRow(n, candidate));

    std::vector<double> distanceRowK(n);
    std::vector<arma::uword> predRowK(n);
    for (arma::uword k = 0; k < n; ++k) {
        // Row k and column k do not change during iteration k (the diagonal is non-negative), so
        // the snapshot below is what the extended pass reads at every place of this iteration.
        for (arma::uword j = 0; j < n; ++j) {
            distanceRowK[j] = distance(k, j);
            predRowK[j] = pred(k, j);
        }
        for (auto& row : rows)
            relaxSinkRow(row, k, distanceRowK.data(), predRowK.data(), n);

        // The same reason lets the iteration run column by column over contiguous memory.
        // Column k itself cannot change (its sums add the non-negative D(k, k)), so it is left
        // out and no column is read while it is written.
        const double* __restrict columnK = distance.colptr(k);
        for (arma::uword j = 0; j < n; ++j) {
            const double dkj = distanceRowK[j];
            if (dkj == kInf || j == k)
                continue;
            relaxColumn(distance.colptr(j), pred.colptr(j), columnK, dkj, predRowK[j], n);
        }
    }

    std::vector<SinkRoutes> result;
    result.reserve(rows.size());
    for (auto& row : rows)
        result.push_back(std::move(row.predecessor));
    return result;
}
