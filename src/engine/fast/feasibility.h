#pragma once
#include <armadillo>
#include <optional>

// Fast decisions about the SIR-balancing factor of an ordered link set, without eigen-decompositions.
//
// For the set's A = diag(gamma)·V and u = diag(gamma)·z (both non-negative, A irreducible when all
// gains are positive and finite) the balancing factor is the largest root over i of
// f_i(lambda) = pmax with f(lambda) = (lambda·I - A)^-1·u, and f is decreasing beyond rho(A). So
// "factor <= s" holds exactly when s·I - A is a non-singular M-matrix (every pivot of its LU without
// pivoting positive) and f(s) <= pmax. The answers below are only given when they hold with a
// clear margin on both sides of the eigen-solver's rounding; otherwise they say Unsure and the
// caller asks the eigen-decomposition itself.

enum class Verdict { Yes, No, Unsure };

// The feasibility test of a slot: the set grows by one link per trial, the LU of s·I - A grows by
// one row and column (O(m^2)). Rows of the links already in the set must stay as they were.
class CFeasibilityTest {
public:
    explicit CFeasibilityTest(double pmax);

    // Forgets the set (a new slot).
    void clear();
    // Does the set of gamma, V, z (one link more than the committed set) have a balancing factor
    // of at most 1?
    Verdict tryLastLink(const arma::vec& gamma, const arma::cx_mat& V, const arma::cx_vec& z);
    // The tried link was admitted: it stays in the set.
    void commit();

private:
    // The LU of s·I - A for one shift s, grown by bordering; row and column t of the factors belong
    // to the tried link until it is committed.
    struct ShiftedLu {
        double shift = 1.0;
        arma::mat lower;                       // unit lower triangle, below the diagonal
        arma::mat upper;                       // upper triangle, pivots on the diagonal
        arma::vec forward;                     // lower^-1 · u
        arma::vec cancellation;                // per pivot: the size of what was subtracted over the pivot
        Verdict pivotsPositive = Verdict::Yes; // over the committed links
        Verdict triedPivots = Verdict::Yes;    // the same with the tried link
    };
    static void extend(ShiftedLu& lu, arma::uword t, const arma::mat& a, const arma::vec& u);
    Verdict decide(const ShiftedLu& lu, arma::uword m) const;

    double m_fPmax;
    arma::uword m_nCommitted = 0;
    ShiftedLu m_Below; // shift 1 - band: a Yes proves the set feasible
    ShiftedLu m_Above; // shift 1 + band: a No proves it infeasible
};

// The balancing factor lambda and the first link whose own factor lies within 1e-6 of it, the link
// whose power limit binds in the SIR balancing; nothing when that link cannot be told safely.
struct BindingLink {
    arma::uword index;
    double lambda;
};
std::optional<BindingLink> findBindingLink(const arma::vec& gamma, const arma::cx_mat& V,
                                           const arma::cx_vec& z, double pmax);
