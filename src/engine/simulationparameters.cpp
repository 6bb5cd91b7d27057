/*
 * Keeps the default radio and scheduling constants and replaces only the bandwidth.
 */
#include "engine/simulationparameters.h"

SimulationParameters makeSimulationParameters(double bandwidthHz)
{
    SimulationParameters params;
    params.bandwidthHz = bandwidthHz;
    return params;
}
