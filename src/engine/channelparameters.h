#pragma once
#include <array>

#include "model/buildingtype.h"

// Path-loss exponent of the pairs that are not both roof antennas, as the radio model was laid out.
inline constexpr double kNominalPathLossExponent = 3.5;

// The free parameters of the channel model, the ones a calibration against a running network may
// change; every other constant of the model stays. The nominal record of a band reproduces the
// uncalibrated model exactly.
struct ChannelParameters {
    // Building attenuation in dB of each building type, for one band.
    std::array<double, kBuildingTypeCount> buildingAttenuationDb{};
    double pathLossExponent = kNominalPathLossExponent;

    bool operator==(const ChannelParameters&) const = default;
};

// What a calibration may hold: no channel has attenuations or exponents outside these.
inline constexpr double kLowestAttenuationDb = -50.0;
inline constexpr double kHighestAttenuationDb = 200.0;
inline constexpr double kLowestPathLossExponent = 1.0;
inline constexpr double kHighestPathLossExponent = 10.0;

// The uncalibrated model for a frequency band index.
ChannelParameters nominalChannelParameters(int frequencyBand);
// Attenuation in dB of a node of `buildingType`; types outside the table have none.
double buildingAttenuation(const ChannelParameters& parameters, int buildingType);
