#pragma once
#include <cstdint>
#include <vector>

#include <armadillo>

class CRunContext;

// Number of r-subsets of n elements; 0 (with a diagnostic line) when n < r or either is below 1.
std::int32_t nchoosekArma(std::int32_t n, std::int32_t r);

// Every subset of the flagged nodes whose size lies in [minCount, maxCount], smaller sizes first,
// each size in lexicographic order of positions in `aggregationIndices`. An inconsistent range
// gives no candidates. Raises the cancellation error when the context's cancel request is set.
std::vector<arma::urowvec> EnumerateCandidates(const arma::urowvec& aggregationIndices, int minCount,
                                               int maxCount, const CRunContext& context);
