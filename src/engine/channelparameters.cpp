/*
 * Fills the attenuation table for one frequency band and looks values up in it by building type.
 */
#include "engine/channelparameters.h"

#include "engine/simulationinputs.h"

ChannelParameters nominalChannelParameters(int frequencyBand)
{
    // The path-loss exponent keeps its default, as only the attenuations depend on the band.
    ChannelParameters nominal;
    for (int type = 0; type < kBuildingTypeCount; ++type)
        nominal.buildingAttenuationDb[static_cast<std::size_t>(type)] = nodeAttenuation(type, frequencyBand);
    return nominal;
}

double buildingAttenuation(const ChannelParameters& parameters, int buildingType)
{
    if (buildingType < 0 || buildingType >= kBuildingTypeCount)
        return 0.0;
    return parameters.buildingAttenuationDb[static_cast<std::size_t>(buildingType)];
}
