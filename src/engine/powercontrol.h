#pragma once
#include <complex>
#include <utility>
#include <vector>

#include <armadillo>

#include "engine/simulationparameters.h"

class CRunContext;

// One directed link of a slot: transmitter and receiver node.
struct SlotLink {
    arma::uword tx;
    arma::uword rx;
};

// Thermal noise over the bandwidth, in mW.
double noisePower(double bandwidthHz);
// Gap-adjusted Shannon rate in bit/s of every SIR.
arma::vec linkRateFromSir(const arma::vec& sir, const SimulationParameters& params);
// The SIR every rate needs; the inverse of linkRateFromSir.
arma::vec requiredSir(const arma::vec& rate, const SimulationParameters& params);

// The normalised interference system of an ordered link set: V(k, j) = G(tx_k, rx_j) / G(tx_k, rx_k)
// off the diagonal, z(k) = N0 / G(tx_k, rx_k). Kept complex for the eigen-decomposition.
struct InterferenceSystem {
    arma::cx_mat V;
    arma::cx_vec z;
};

// The system of a single link.
InterferenceSystem singleLinkSystem(const arma::mat& G, const SlotLink& link, double n0);
// The system with `added` appended as the last row and column.
InterferenceSystem extendInterferenceSystem(const InterferenceSystem& system,
                                            const std::vector<SlotLink>& links, const SlotLink& added,
                                            const arma::mat& G, double n0);

// The dominant eigenvalue and its eigenvector of the balancing matrix of link i (the set's system
// with link i's power limit as the binding one).
std::pair<std::complex<double>, arma::cx_vec> balancingEigenpair(arma::uword i, const arma::vec& gamma,
                                                                 const InterferenceSystem& system,
                                                                 const SimulationParameters& params);
// The powers of that eigenvector scaled so that link `binding` transmits exactly at its limit.
arma::vec powersAtLimit(const arma::cx_vec& eigenvector, arma::uword binding,
                        const SimulationParameters& params);

// SIR-balancing powers of the set and the balancing factor lambda: with lambda <= 1 every link
// meets its required SIR within the power limit. Raises the cancellation error when the context's
// cancel request is set, and the library's error when an eigen-decomposition fails.
std::pair<arma::vec, double> balancePowers(arma::uword m, const arma::vec& gamma,
                                           const InterferenceSystem& system,
                                           const SimulationParameters& params, const CRunContext& context);
