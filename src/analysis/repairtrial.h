#pragma once
#include <memory>
#include <vector>

#include <armadillo>

#include "analysis/layoutcut.h"
#include "analysis/repaircandidates.h"
#include "engine/channelparameters.h"
#include "engine/fast/fastminimalcut.h"
#include "engine/simulationparameters.h"

class CNetwork;

// What a repair step compares: the minimal cut first, then the good links of the nodes weak
// before it.
struct RepairScore {
    std::size_t cut = 0;
    arma::uword weakLinks = 0;

    bool operator>(const RepairScore& other) const
    {
        return cut != other.cut ? cut > other.cut : weakLinks > other.weakLinks;
    }
    bool operator==(const RepairScore&) const = default;
};

// The score of a layout with these link metrics.
RepairScore repairScoreOf(const arma::mat& linkMetrics, const std::vector<arma::uword>& weak);

// The parts of the network that a simulation reads, and the names new nodes must not repeat.
std::unique_ptr<CNetwork> layoutCopy(const CNetwork& network);

// Tries changes on one thread's copy of a layout, each giving the score that working the changed
// layout out afresh gives. A score reads only which links are good. Another mounting changes its
// node's row and column of the channel and the metrics alone, which are worked out pair by pair
// as the whole matrices are and put back afterwards. A new node adds its row and column and moves
// the metric frame (the mean latitude) a little, which scales every distance by the same factor:
// only pairs whose gain lies within that factor of the good-link threshold can change sides, and
// those are worked out again in the new frame. A trial needs the size of the minimal cut, not its
// edges.
class CRepairTrial {
public:
    // `base` is the layout of `network` and outlives the trial.
    CRepairTrial(const CNetwork& network, const LayoutCut& base);

    RepairScore tryChange(const RepairChange& change, const std::vector<arma::uword>& weak);

private:
    RepairScore tryNewNode(const RepairChange& change, const std::vector<arma::uword>& weak);

    const LayoutCut& m_Base;
    std::unique_ptr<CNetwork> m_Network;
    SimulationInputs m_Inputs;
    arma::mat m_Metrics;
    CGoodLinkGraph m_GoodLinks;
    SimulationParameters m_Params;
    ChannelParameters m_Channel;
    double m_NoiseDbm;
    double m_Fspl1m;
    double m_GoodGain; // the gain at which links turn good, up to rounding
};
