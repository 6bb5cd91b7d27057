#pragma once
#include <cmath>
#include <cstdint>

// The radio and scheduling constants of one run, handed by value to every stage.
struct SimulationParameters {
    double maxTxPowerDbm = 27.0;
    double bandwidthHz = 250000.0;
    double snrOffsetDb = 10.0;
    double excessBandwidth = 0.0;
    double snrGapDb = 3.0;
    double trafficFactor = 2.0;
    // Computed, not typed in, so that they are the library's values of the dB figures above.
    double snrGapLinear = std::pow(10.0, 0.3);
    double maxTxPowerMw = std::pow(10.0, 2.7);
    double slotDuration = 1.0;
    bool randomOrder = false;
    bool ratioOrder = true;
    std::int32_t reserved = 0;
};

// The parameters of a run over a channel of the given bandwidth.
SimulationParameters makeSimulationParameters(double bandwidthHz);
