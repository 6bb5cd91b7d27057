/*
 * Turns link flows into airtime and battery life per node. Airtime per bit is worked out once for
 * all links; each node then weights its incoming flows with it for sending and its outgoing ones
 * for receiving, and the two shares set the mean current. A separate sort ranks the loads by index
 * without moving them.
 */
#include "analysis/nodeload.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

#include "engine/channelmodel.h"
#include "engine/powercontrol.h"
#include "engine/simulationinputs.h"
#include "model/network.h"

namespace {

constexpr double kHoursPerYear = 24.0 * 365.25;

// Seconds on air per bit sent over every link: retransmissions at the link's full-power rate.
arma::mat airtimePerBit(const CNetwork& network, const arma::mat& linkMetrics)
{
    const SimulationInputs in = buildSimulationInputs(network);
    const arma::mat G = ComputeChannelMatrix(in.nodePositions, in.nodeAttenuations, in.nodeTypes);
    const SimulationParameters params = makeSimulationParameters(in.bandwidthHz);
    // The matrix is flattened column by column for the rate function, and reshape restores the
    // same order.
    const arma::vec snr = arma::vectorise(G) * (params.maxTxPowerMw / noisePower(params.bandwidthHz));
    const arma::mat rate = arma::reshape(linkRateFromSir(snr, params), G.n_rows, G.n_cols);
    return linkMetrics / rate;
}

} // namespace

std::vector<NodeLoad> computeNodeLoad(const CNetwork& network, const arma::mat& linkMetrics,
                                      const arma::sp_mat& linkFlows, const BatteryProfile& profile,
                                      double dutyCycleLimit)
{
    const auto n = static_cast<arma::uword>(network.nodeCount());
    if (linkMetrics.n_rows != n || linkMetrics.n_cols != n || linkFlows.n_rows != n || linkFlows.n_cols != n)
        throw std::invalid_argument("The result does not belong to the network's nodes");
    if (profile.packetBytes <= 0)
        throw std::invalid_argument("The packet length must be positive");
    const arma::mat airtime = airtimePerBit(network, linkMetrics);
    const double ownRate = static_cast<unsigned>(network.dataRate());

    // Column v lists the flows into v, column v of the transpose those out of v, each by ascending
    // other end, so every sum adds its terms in node order.
    const arma::sp_mat outOf = linkFlows.t();
    std::vector<NodeLoad> loads(n);
    for (arma::uword v = 0; v < n; ++v) {
        NodeLoad& load = loads[v];
        load.node = v;
        load.name = network.node(static_cast<int>(v))->name();
        for (auto f = linkFlows.begin_col(v); f != linkFlows.end_col(v); ++f)
            if (*f > 0) {
                load.sentBitsPerSecond += *f;
                // A flow into v is sent by v, so v is the row of airtime here and the column in
                // the receive sum.
                load.transmitShare += *f * airtime(v, f.row());
            }
        for (auto f = outOf.begin_col(v); f != outOf.end_col(v); ++f)
            if (*f > 0)
                load.receiveShare += *f * airtime(f.row(), v);
        // With 10 bit/s of its own and 30 bit/s sent, a node forwards for 30 / 10 - 1 = 2 others.
        // A node that sends nothing keeps 0 instead of getting -1.
        if (load.sentBitsPerSecond > 0 && ownRate > 0)
            load.forwardedFor = static_cast<int>(std::lround(load.sentBitsPerSecond / ownRate)) - 1;
        load.packetsPerHour = load.sentBitsPerSecond * 3600.0 / (8.0 * profile.packetBytes);
        // Capped at 1 so that the sleep share cannot go negative on an overloaded node; the two
        // shares themselves stay uncapped.
        const double awake = std::min(1.0, load.transmitShare + load.receiveShare);
        const double meanMa = load.transmitShare * profile.transmitMa + load.receiveShare * profile.receiveMa
                              + (1.0 - awake) * profile.sleepMa;
        // 876.6 mAh at a mean of 0.01 mA lasts 87660 hours, which is 10 years of 8766 hours.
        load.batteryYears = meanMa > 0 ? profile.capacityMah / meanMa / kHoursPerYear : INFINITY;
        load.overDutyCycle = load.transmitShare > dutyCycleLimit;
    }
    return loads;
}

std::vector<std::size_t> mostLoaded(const std::vector<NodeLoad>& loads)
{
    std::vector<std::size_t> order(loads.size());
    std::iota(order.begin(), order.end(), 0);
    // Stability matters because equal shares, such as those of nodes that send nothing, would
    // otherwise come out in no fixed order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return loads[a].transmitShare > loads[b].transmitShare;
    });
    return order;
}
