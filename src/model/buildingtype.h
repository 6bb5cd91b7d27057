#pragma once
#include <array>
#include <optional>
#include <vector>

// The five ways a node can be mounted; the index is stored in CNetworkNode::m_nBuildingType.
enum BuildingType : int {
    BuildingOvergroundRoom = 0,
    BuildingLookOutBasement = 1,
    BuildingUndergroundCellar = 2,
    BuildingExternalAntenna = 3,
    BuildingRoofAntenna = 4,
};

inline constexpr int kBuildingTypeCount = 5;

// Frequency band indices of CNetwork::m_nFrequencyBand.
inline constexpr int kBand169MHz = 0;
inline constexpr int kBand869MHz = 1;

// Everything the program knows of one building type. A new type is one more entry here (and its
// label in the string database); the channel model, the node form, the report, the command-line
// tool and the repair search read it from this table.
struct BuildingTypeInfo {
    BuildingType type;
    const char* labelId;        // string identifier name of its label
    const char* word;           // what a planner types for it on the command line
    double attenuation169MHzDb; // nominal building attenuation in the 169 MHz band
    double attenuation869MHzDb; // and in the 869 MHz band
    bool relayMounting;         // a new relay node of the repair search may be mounted so
};

inline constexpr std::array<BuildingTypeInfo, kBuildingTypeCount> kBuildingTypes{{
    {BuildingOvergroundRoom, "IDS_WALL_LOW", "room", 14.0, 10.0, false},
    {BuildingLookOutBasement, "IDS_WALL_MIDDLE", "basement", 8.0, 20.0, false},
    {BuildingUndergroundCellar, "IDS_WALL_HIGH", "cellar", 14.0, 40.0, false},
    {BuildingExternalAntenna, "IDS_WALL_NOATTENUATION", "external", 0.0, 0.0, true},
    {BuildingRoofAntenna, "IDS_WALL_ROOF", "roof", 0.0, 0.0, true},
}};

// The table lists the types in the order of their numbers, so a type's number is its index.
inline constexpr bool buildingTypesInOrder()
{
    for (int t = 0; t < kBuildingTypeCount; ++t)
        if (kBuildingTypes[static_cast<std::size_t>(t)].type != t)
            return false;
    return true;
}
static_assert(buildingTypesInOrder());

// The entry of a stored building type number; nothing for a number no type has.
inline constexpr std::optional<BuildingTypeInfo> buildingTypeInfo(int type)
{
    if (type < 0 || type >= kBuildingTypeCount)
        return std::nullopt;
    return kBuildingTypes[static_cast<std::size_t>(type)];
}

// The nominal attenuation of the type in the band (`kBand869MHz`, any other index is 169 MHz).
inline constexpr double nominalAttenuationDb(const BuildingTypeInfo& info, int frequencyBand)
{
    return frequencyBand == kBand869MHz ? info.attenuation869MHzDb : info.attenuation169MHzDb;
}

// The types a new relay node may be mounted as, in the order of their numbers.
inline std::vector<int> relayMountingTypes()
{
    std::vector<int> types;
    for (const BuildingTypeInfo& info : kBuildingTypes)
        if (info.relayMounting)
            types.push_back(info.type);
    return types;
}
