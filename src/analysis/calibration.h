#pragma once
#include <array>

#include "analysis/dimeasurements.h"
#include "engine/channelparameters.h"

class CNetwork;

// How well a channel model matches what a DI-file reports.
struct ModelAgreement {
    double agreement = 1.0;          // share of the known pairs with the same usable/unusable verdict
    double medianAbsLog2Ratio = 0.0; // NaN without a link finite on both sides
};

struct CalibrationResult {
    ChannelParameters parameters; // the fitted model
    ChannelParameters nominal;    // the model of the network's band without calibration
    // Building types some node of the network has; the others keep their nominal attenuation.
    std::array<bool, kBuildingTypeCount> used{};
    // Parameters the reports would drive beyond what a calibration may hold (so they cannot pin
    // them down): the fit holds them at that limit.
    std::array<bool, kBuildingTypeCount> attenuationAtLimit{};
    bool exponentAtLimit = false;
    int links = 0; // reported links that took part in the fit
    ModelAgreement before;
    ModelAgreement after;
};

// Fits the building attenuations of the network's band and the path-loss exponent of the pairs not
// both roof antennas to what the devices report. Each report is used for what it says: a metric
// above 1 gives the link's SNR (the metric curve is inverted there), a metric of exactly 1 only that
// the SNR lies above the curve's flat end, and a pair that neither device reports, that its SNR is
// below the edge of usability (or, where both devices' lists may have been cut off at the longest
// length of the file, below the worst link each of them reports). The fit is a least-squares fit
// in dB in which the bounds count only when they are broken, with every parameter kept within what
// a calibration file may hold.
CalibrationResult calibrateChannel(const CNetwork& network, const DIMeasurements& di);

// The agreement of a model with the file.
ModelAgreement modelAgreement(const CNetwork& network, const DIMeasurements& di,
                              const ChannelParameters& channel);
