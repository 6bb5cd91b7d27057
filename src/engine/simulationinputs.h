#pragma once
#include <armadillo>

#include "engine/channelparameters.h"

class CNetwork;

// The plain numeric inputs of a run, taken from one network.
struct SimulationInputs {
    arma::mat nodePositions;          // N x 2, metres east and south of node 0
    arma::vec nodeAttenuations;       // N, dB
    arma::vec nodeTypes;              // N, building type index
    arma::urowvec aggregationIndices; // 1 x K, ascending
    double bandwidthHz = 250000.0;
    int minAggNodes = 1;
    int maxAggNodes = 1;
    unsigned dataRate = 100;                            // bit/s per node
    double pathLossExponent = kNominalPathLossExponent; // pairs not both roof antennas
    // Node positions in degrees, for the link display of the robustness warning.
    arma::vec latitudes;
    arma::vec longitudes;
};

// Channel bandwidth of a frequency band index.
double bandwidthForBand(int frequencyBand);
// Building attenuation in dB of a node of the given type in the given band.
double nodeAttenuation(int buildingType, int frequencyBand);
// What keeps a network from being simulated. Node indices address the run's matrices, so an empty
// slot cannot be passed over; every front end refuses such a network before a run starts.
// Values no network should carry (model/networkvalues.h) are refused by node and field.
enum class SimulationObstacle { None, NoNodes, EmptyNodeSlots, ImplausibleValues };
SimulationObstacle simulationObstacle(const CNetwork& network);
// Indices of the nodes flagged as aggregation nodes, in node order.
arma::urowvec aggregationNodeIndices(const CNetwork& network);
// All inputs of a run on the nominal channel model of the network's band. The network must have
// nodes and no empty entries (std::runtime_error).
SimulationInputs buildSimulationInputs(const CNetwork& network);
// The same on a channel model with other parameters, such as a calibration's.
SimulationInputs buildSimulationInputs(const CNetwork& network, const ChannelParameters& channel);
