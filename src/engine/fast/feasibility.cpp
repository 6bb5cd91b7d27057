#include "engine/fast/feasibility.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Half-width, relative to 1, of the band around the feasibility limit in which the eigen-solver's
// own rounding could decide either way.
constexpr double kFactorBand = 1e-7;
// The tolerance within which balancePowers takes a link's own factor as the set's factor.
constexpr double kBindingTolerance = 1e-6;
// Half-width, relative to the factor, of the band around that tolerance left to the eigen-solver.
constexpr double kBindingBand = 1e-10;
// Relative precision to which the balancing factor is sought.
constexpr double kFactorPrecision = 1e-14;
// A pivot this small relative to the terms it came from is taken as zero.
constexpr double kPivotBand = 1e-9;

// Real A = diag(gamma)·Re(V) and u = diag(gamma)·Re(z), or false when the set is outside the
// positive, finite case the decisions rest on.
bool positiveSystem(const arma::vec& gamma, const arma::cx_mat& V, const arma::cx_vec& z, arma::mat& a,
                    arma::vec& u)
{
    const arma::uword m = V.n_rows;
    a.set_size(m, m);
    u.set_size(m);
    for (arma::uword k = 0; k < m; ++k) {
        if (!(gamma.at(k) > 0.0) || z.at(k).imag() != 0.0)
            return false;
        u.at(k) = gamma.at(k) * z.at(k).real();
        if (!(u.at(k) > 0.0) || !std::isfinite(u.at(k)))
            return false;
        for (arma::uword j = 0; j < m; ++j) {
            const arma::cx_double v = V.at(k, j);
            a.at(k, j) = gamma.at(k) * v.real();
            const bool ok = k == j ? a.at(k, j) == 0.0 : (a.at(k, j) > 0.0 && std::isfinite(a.at(k, j)));
            if (!ok || v.imag() != 0.0)
                return false;
        }
    }
    return true;
}

Verdict combine(Verdict a, Verdict b)
{
    if (a == Verdict::No || b == Verdict::No)
        return Verdict::No;
    if (a == Verdict::Unsure || b == Verdict::Unsure)
        return Verdict::Unsure;
    return Verdict::Yes;
}

// Sign of a pivot of a Z-matrix LU: positive pivots throughout mean a non-singular M-matrix.
Verdict pivotVerdict(double pivot, double subtracted, double shift)
{
    const double scale = kPivotBand * (std::abs(shift) + subtracted);
    if (pivot > scale)
        return Verdict::Yes;
    if (pivot < -scale)
        return Verdict::No;
    return Verdict::Unsure;
}

// Relative accuracy of a solve through the pivots: the subtraction that formed each pivot loses
// what it cancelled; the additions of the M-matrix substitutions lose nothing more.
double solveMargin(arma::uword m, double worstCancellation)
{
    return std::max(1e-12, 64.0 * static_cast<double>(m) * std::numeric_limits<double>::epsilon()
                               * worstCancellation);
}

// f(s) against the limit: Yes when every entry is clearly within, No when one clearly exceeds it.
Verdict withinLimit(const arma::vec& f, double pmax, double margin)
{
    bool above = false;
    bool unsure = false;
    for (double x : f) {
        if (!(x > 0.0) || !std::isfinite(x))
            return Verdict::Unsure;
        if (x >= pmax * (1.0 + margin))
            above = true;
        else if (x > pmax * (1.0 - margin))
            unsure = true;
    }
    if (above)
        return Verdict::No;
    return unsure ? Verdict::Unsure : Verdict::Yes;
}

// f(s) = (s·I - A)^-1·u and its derivative -(s·I - A)^-1·f(s) from a dense LU without pivoting.
struct ShiftedSolve {
    Verdict mMatrix = Verdict::Yes;
    arma::vec f;
    arma::vec slope;
    double margin = 0.0;
};

ShiftedSolve solveShifted(const arma::mat& a, const arma::vec& u, double shift)
{
    const arma::uword m = a.n_rows;
    arma::mat lu = -a;
    lu.diag() += shift;
    ShiftedSolve out;
    double worst = 1.0;
    for (arma::uword k = 0; k < m; ++k) {
        // The pivot left after the earlier eliminations, and how much they took from it.
        double pivot = lu.at(k, k);
        double subtracted = 0.0;
        for (arma::uword j = 0; j < k; ++j) {
            const double term = lu.at(k, j) * lu.at(j, k);
            subtracted += std::abs(term);
            pivot -= term;
        }
        out.mMatrix = combine(out.mMatrix, pivotVerdict(pivot, subtracted, shift));
        if (out.mMatrix != Verdict::Yes)
            return out;
        worst = std::max(worst, (std::abs(shift) + subtracted) / pivot);
        lu.at(k, k) = pivot;
        for (arma::uword i = k + 1; i < m; ++i) { // row k of U
            double s = lu.at(k, i);
            for (arma::uword j = 0; j < k; ++j)
                s -= lu.at(k, j) * lu.at(j, i);
            lu.at(k, i) = s;
        }
        for (arma::uword i = k + 1; i < m; ++i) { // column k of L
            double s = lu.at(i, k);
            for (arma::uword j = 0; j < k; ++j)
                s -= lu.at(i, j) * lu.at(j, k);
            lu.at(i, k) = s / pivot;
        }
    }
    const auto substitute = [&](const arma::vec& rhs) {
        arma::vec y = rhs;
        for (arma::uword i = 0; i < m; ++i)
            for (arma::uword j = 0; j < i; ++j)
                y.at(i) -= lu.at(i, j) * y.at(j);
        for (arma::uword i = m; i-- > 0;) {
            for (arma::uword j = i + 1; j < m; ++j)
                y.at(i) -= lu.at(i, j) * y.at(j);
            y.at(i) /= lu.at(i, i);
        }
        return y;
    };
    out.f = substitute(u);
    out.slope = -substitute(out.f);
    out.margin = solveMargin(m, worst);
    return out;
}

// The balancing factor of the set: the root of max_i f_i(lambda) = pmax, by Newton steps inside a
// bisection bracket.
std::optional<double> balancingFactor(const arma::mat& a, const arma::vec& u, double pmax)
{
    double lo = 0.0; // left of the root: below it every f_i is beyond the limit or undefined
    double hi = 1.0;
    for (int i = 0; i < 64; ++i) { // a right end: f within the limit everywhere
        const ShiftedSolve s = solveShifted(a, u, hi);
        if (s.mMatrix == Verdict::Yes && s.f.max() <= pmax)
            break;
        if (i == 63)
            return std::nullopt;
        lo = hi;
        hi *= 2.0;
    }
    double x = hi;
    for (int iteration = 0; iteration < 200; ++iteration) {
        const ShiftedSolve s = solveShifted(a, u, x);
        double next;
        if (s.mMatrix != Verdict::Yes) {
            lo = std::max(lo, x);
            next = 0.5 * (lo + hi);
        } else {
            const arma::uword i = s.f.index_max();
            if (s.f(i) > pmax)
                lo = std::max(lo, x);
            else
                hi = std::min(hi, x);
            // Right of the root, f falls off like 1 / (lambda - rho(A)): a step along 1 / f_i
            // gets close where a step along f_i would overshoot past rho(A).
            next = s.f(i) < pmax ? x + (s.f(i) - s.f(i) * s.f(i) / pmax) / s.slope(i)
                                 : x - (s.f(i) - pmax) / s.slope(i);
            if (!(next > lo && next < hi))
                next = 0.5 * (lo + hi);
        }
        // Far finer than the bands the factor is used with.
        if (std::abs(next - x) <= kFactorPrecision * x || hi - lo <= kFactorPrecision * hi)
            return next;
        x = next;
    }
    return std::nullopt;
}

} // namespace

CFeasibilityTest::CFeasibilityTest(double pmax) : m_fPmax(pmax)
{
    m_Below.shift = 1.0 - kFactorBand;
    m_Above.shift = 1.0 + kFactorBand;
}

void CFeasibilityTest::clear()
{
    m_nCommitted = 0;
    m_Below.pivotsPositive = Verdict::Yes;
    m_Above.pivotsPositive = Verdict::Yes;
}

void CFeasibilityTest::commit()
{
    ++m_nCommitted;
    m_Below.pivotsPositive = m_Below.triedPivots;
    m_Above.pivotsPositive = m_Above.triedPivots;
}

void CFeasibilityTest::extend(ShiftedLu& lu, arma::uword t, const arma::mat& a, const arma::vec& u)
{
    if (lu.lower.n_rows <= t) {
        const arma::uword capacity = std::max<arma::uword>(16, 2 * (t + 1));
        lu.lower.resize(capacity, capacity);
        lu.upper.resize(capacity, capacity);
        lu.forward.resize(capacity);
        lu.cancellation.resize(capacity);
    }
    // New column of U: L^-1 times the new column of s·I - A.
    for (arma::uword i = 0; i < t; ++i) {
        double s = -a.at(i, t);
        for (arma::uword j = 0; j < i; ++j)
            s -= lu.lower.at(i, j) * lu.upper.at(j, t);
        lu.upper.at(i, t) = s;
    }
    // New row of L: the new row of s·I - A times U^-1.
    for (arma::uword j = 0; j < t; ++j) {
        double s = -a.at(t, j);
        for (arma::uword i = 0; i < j; ++i)
            s -= lu.lower.at(t, i) * lu.upper.at(i, j);
        lu.lower.at(t, j) = s / lu.upper.at(j, j);
    }
    double pivot = lu.shift - a.at(t, t);
    double subtracted = 0.0;
    double forward = u.at(t);
    for (arma::uword j = 0; j < t; ++j) {
        const double term = lu.lower.at(t, j) * lu.upper.at(j, t);
        subtracted += std::abs(term);
        pivot -= term;
        forward -= lu.lower.at(t, j) * lu.forward.at(j);
    }
    lu.upper.at(t, t) = pivot;
    lu.forward.at(t) = forward;
    lu.triedPivots = combine(lu.pivotsPositive, pivotVerdict(pivot, subtracted, lu.shift));
    lu.cancellation.at(t) = (std::abs(lu.shift) + subtracted) / std::abs(pivot);
}

Verdict CFeasibilityTest::decide(const ShiftedLu& lu, arma::uword m) const
{
    if (lu.triedPivots != Verdict::Yes)
        return lu.triedPivots;
    arma::vec x(m);
    for (arma::uword i = m; i-- > 0;) {
        double s = lu.forward.at(i);
        for (arma::uword j = i + 1; j < m; ++j)
            s -= lu.upper.at(i, j) * x.at(j);
        x.at(i) = s / lu.upper.at(i, i);
    }
    const double worst = std::max(1.0, lu.cancellation.head(m).max());
    return withinLimit(x, m_fPmax, solveMargin(m, worst));
}

Verdict CFeasibilityTest::tryLastLink(const arma::vec& gamma, const arma::cx_mat& V, const arma::cx_vec& z)
{
    const arma::uword m = V.n_rows;
    arma::mat a;
    arma::vec u;
    if (m < 2 || m_nCommitted > m - 1 || !positiveSystem(gamma, V, z, a, u))
        return Verdict::Unsure;
    // The links admitted before the first trial enter with the targets of the trials.
    for (ShiftedLu* lu : {&m_Below, &m_Above}) {
        for (arma::uword t = m_nCommitted; t + 1 < m; ++t) {
            extend(*lu, t, a, u);
            lu->pivotsPositive = lu->triedPivots;
        }
        extend(*lu, m - 1, a, u);
    }
    m_nCommitted = m - 1;
    if (decide(m_Below, m) == Verdict::Yes)
        return Verdict::Yes;
    if (decide(m_Above, m) == Verdict::No)
        return Verdict::No;
    return Verdict::Unsure;
}

std::optional<BindingLink> findBindingLink(const arma::vec& gamma, const arma::cx_mat& V,
                                           const arma::cx_vec& z, double pmax)
{
    arma::mat a;
    arma::vec u;
    if (!positiveSystem(gamma, V, z, a, u))
        return std::nullopt;
    const std::optional<double> lambda = balancingFactor(a, u, pmax);
    if (!lambda)
        return std::nullopt;
    // Link i counts when its own factor exceeds lambda - tolerance, that is when f_i there is
    // beyond the limit; it is told safely only outside a band around that point.
    const double threshold = *lambda - kBindingTolerance;
    const double band = std::min(kBindingBand * *lambda, 0.25 * kBindingTolerance);
    const ShiftedSolve above = solveShifted(a, u, threshold + band);
    const ShiftedSolve below = solveShifted(a, u, threshold - band);
    if (above.mMatrix == Verdict::No) // every link's factor exceeds rho(A) >= threshold + band
        return BindingLink{0, *lambda};
    if (above.mMatrix != Verdict::Yes)
        return std::nullopt;
    for (arma::uword i = 0; i < a.n_rows; ++i) {
        if (above.f(i) > pmax * (1.0 + above.margin) && std::isfinite(above.f(i)))
            return BindingLink{i, *lambda};
        const bool clearlyOut =
            below.mMatrix == Verdict::Yes && below.f(i) > 0.0 && below.f(i) < pmax * (1.0 - below.margin);
        if (!clearlyOut)
            return std::nullopt;
    }
    return std::nullopt;
}
