/*
 * Works out transmit powers for links that share a slot. Rates are turned into required SIRs, the
 * link set is described by a normalised interference system that grows one link at a time, and an
 * eigenvalue problem per link then gives the common balancing factor and the powers. Gains are
 * used as divisors throughout, so each link in a set needs a nonzero gain of its own.
 */
#include "engine/powercontrol.h"

#include <cmath>
#include <complex>
#include <stdexcept>
#include <tuple>

#include "engine/linkmetrics.h"
#include "engine/run/runcontext.h"

double noisePower(double bandwidthHz)
{
    // The sum is in dBm and the power of ten turns it into mW: 1 MHz gives 60 - 174 = -114 dBm,
    // about 4e-12 mW.
    return std::pow(10.0, (10 * std::log10(bandwidthHz) + kThermalNoiseDbmPerHz) / 10);
}

arma::vec linkRateFromSir(const arma::vec& sir, const SimulationParameters& params)
{
    // With 1000 Hz, no excess bandwidth and a gap of 1, an SIR of 3 gives log2(4) * 500 = 1000
    // bit/s. requiredSir turns that 1000 back into 2^2 - 1 = 3, so a change to one formula needs
    // the same change in the other.
    const double scale = params.bandwidthHz / (1 + params.excessBandwidth) * 0.5;
    arma::vec rate = sir;
    rate.transform([&](double s) { return std::log(1 + s / params.snrGapLinear) * scale / std::log(2.0); });
    return rate;
}

arma::vec requiredSir(const arma::vec& rate, const SimulationParameters& params)
{
    arma::vec sir = rate;
    sir.transform([&](double r) {
        return params.snrGapLinear
               * (std::pow(2.0, 2 * (1 + params.excessBandwidth) * r / params.bandwidthHz) - 1);
    });
    return sir;
}

InterferenceSystem singleLinkSystem(const arma::mat& G, const SlotLink& link, double n0)
{
    InterferenceSystem system;
    system.V.zeros(1, 1);
    system.z = arma::cx_vec{std::complex<double>(n0 / G(link.tx, link.rx), 0.0)};
    return system;
}

InterferenceSystem extendInterferenceSystem(const InterferenceSystem& system,
                                            const std::vector<SlotLink>& links, const SlotLink& added,
                                            const arma::mat& G, double n0)
{
    // `links` must list the links of `system` in the order of its rows, otherwise the new row and
    // column are paired with the wrong links.
    const arma::uword m = links.size();
    arma::cx_vec column(m);
    arma::cx_rowvec row(m);
    for (arma::uword k = 0; k < m; ++k) {
        column(k) = G(links[k].tx, added.rx) / G(links[k].tx, links[k].rx);
        row(k) = G(added.tx, links[k].rx) / G(added.tx, added.rx);
    }
    const arma::cx_mat corner(1, 1, arma::fill::zeros);
    InterferenceSystem grown;
    grown.V = arma::join_cols(arma::join_rows(system.V, column), arma::join_rows(row, corner));
    grown.z = arma::join_cols(system.z, arma::cx_vec{std::complex<double>(n0 / G(added.tx, added.rx), 0.0)});
    return grown;
}

std::pair<std::complex<double>, arma::cx_vec> balancingEigenpair(arma::uword i, const arma::vec& gamma,
                                                                 const InterferenceSystem& system,
                                                                 const SimulationParameters& params)
{
    // D = diag(gamma), applied as a diagonal so that every product is a single scaling.
    const arma::cx_vec gammaDiagonal = arma::conv_to<arma::cx_vec>::from(gamma);
    // D is an unevaluated Armadillo expression that refers to gammaDiagonal, so that vector has to
    // stay a named variable that outlives it.
    const auto D = arma::diagmat(gammaDiagonal);
    const arma::cx_mat I = arma::eye<arma::cx_mat>(gamma.n_elem, gamma.n_elem);
    // The product with row i of the identity adds the noise term to column i alone. For a single
    // link V is 0 and the eigenvalue is gamma * z / maxTxPowerMw, the needed power as a share of
    // the limit: 5 mW needed of 10 allowed gives 0.5.
    const arma::cx_mat B = D * system.V + (1 / params.maxTxPowerMw) * (D * system.z) * I.row(i);
    arma::cx_vec eigval;
    arma::cx_mat eigvec;
    // On failure the eigenvalue list is empty and index_max raises the library's error.
    arma::eig_gen(eigval, eigvec, B);
    const arma::uword dominant = arma::index_max(arma::abs(eigval));
    return {eigval(dominant), eigvec.col(dominant)};
}

arma::vec powersAtLimit(const arma::cx_vec& eigenvector, arma::uword binding,
                        const SimulationParameters& params)
{
    const arma::vec v = arma::real(eigenvector);
    // An eigenvector is fixed only up to a factor, and dividing by the binding entry cancels its
    // size and sign. With a limit of 10, (-0.2, -0.4) bound by entry 1 becomes (5, 10).
    return v * params.maxTxPowerMw / v(binding);
}

std::pair<arma::vec, double> balancePowers(arma::uword m, const arma::vec& gamma,
                                           const InterferenceSystem& system,
                                           const SimulationParameters& params, const CRunContext& context)
{
    std::vector<std::complex<double>> lambdas(m);
    std::vector<arma::cx_vec> vectors(m);
    for (arma::uword i = 0; i < m; ++i) {
        context.throwIfCancelled();
        std::tie(lambdas[i], vectors[i]) = balancingEigenpair(i, gamma, system, params);
    }

    // The link with the largest eigenvalue has the tightest power limit, so scaling to that link
    // keeps the others within theirs. Needs m of at least 1.
    arma::uword best = 0;
    for (arma::uword i = 1; i < m; ++i)
        if (std::abs(lambdas[i]) > std::abs(lambdas[best]))
            best = i;
    const double lambda = lambdas[best].real();

    // Takes the first link whose eigenvalue equals the real part of the largest, so near ties go
    // to the lowest index. An imaginary part of 1e-6 or more rules a link out, and m stands for
    // none found.
    arma::uword binding = m;
    for (arma::uword i = 0; i < m && binding == m; ++i)
        if (std::abs(lambdas[i] - lambda) < 1e-6)
            binding = i;
    if (binding == m)
        throw std::runtime_error("balancePowers(): no real dominant eigenvalue");
    return {powersAtLimit(vectors[binding], binding, params), lambda};
}
