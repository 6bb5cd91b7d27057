/*
 * Lists the subsets of a set of indices, from the smallest allowed size to the largest. For each
 * size, the binomial coefficient gives the number of subsets, and a position vector steps through
 * them in lexicographic order. The positions are then mapped to the actual indices.
 */
#include "engine/candidates.h"

#include <numeric>

#include "engine/debugtrace.h"
#include "engine/run/runcontext.h"

namespace {

// Advances `positions` (ascending, below n) to the next r-subset in lexicographic order.
bool nextCombination(std::vector<arma::uword>& positions, arma::uword n)
{
    const size_t r = positions.size();
    // Slot k can reach at most n - r + k. With n = 4, {0,3} has its last slot at the limit, so the
    // first moves to 1 and the rest restarts behind it: {1,2}.
    for (size_t k = r; k-- > 0;) {
        if (positions[k] < n - r + k) {
            ++positions[k];
            for (size_t m = k + 1; m < r; ++m)
                positions[m] = positions[m - 1] + 1;
            return true;
        }
    }
    return false;
}

} // namespace

std::int32_t nchoosekArma(std::int32_t n, std::int32_t r)
{
    if (n < r) {
        debugTrace("ERROR : nchoosekArma  : n must be >= r\n");
        return 0;
    }
    if (r < 1 || n < 1) {
        debugTrace("ERROR : nchoosekArma  : n and r must be positive integers \n");
        return 0;
    }
    if (r == n)
        return 1;
    if (r == 1)
        return n;
    // Uses C(n, r) = C(n, n - r). For n = 5, r = 3 becomes 2, and the loops give 60 / 6 = 10.
    if (r > n * 0.5)
        r = n - r;
    double numerator = 1.0;
    for (std::int32_t k = n; k > r; --k)
        numerator *= k;
    double denominator = 1.0;
    for (std::int32_t k = n - r; k > 0; --k)
        denominator *= k;
    return static_cast<std::int32_t>(numerator / denominator);
}

std::vector<arma::urowvec> EnumerateCandidates(const arma::urowvec& aggregationIndices, int minCount,
                                               int maxCount, const CRunContext& context)
{
    std::vector<arma::urowvec> all;
    const auto k = static_cast<int>(aggregationIndices.n_elem);
    if (k < minCount || maxCount < minCount) {
        debugTrace("The list of candidate indices is not consistent!");
        return all;
    }
    // Indices {4,7,9} with counts 2 to 5 are cut to 2 to 3 and give {4,7}, {4,9}, {7,9} and
    // {4,7,9}.
    if (k < maxCount)
        maxCount = k;
    for (int r = minCount; r <= maxCount; ++r) {
        context.throwIfCancelled();
        const std::int32_t count = nchoosekArma(k, r);
        // A size of 0 yields a count of 0 and is skipped, so the empty set is not a candidate.
        if (count <= 0)
            continue;
        std::vector<arma::uword> positions(static_cast<size_t>(r));
        std::iota(positions.begin(), positions.end(), arma::uword{0});
        for (std::int32_t made = 0; made < count; ++made) {
            context.throwIfCancelled();
            all.push_back(aggregationIndices.cols(arma::uvec(positions)));
            if (!nextCombination(positions, static_cast<arma::uword>(k)))
                break;
        }
    }
    return all;
}
