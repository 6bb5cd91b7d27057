#pragma once

// The five ways a node can be mounted; the index is stored in CNetworkNode::m_nBuildingType.
enum BuildingType : int {
    BuildingOvergroundRoom = 0,
    BuildingLookOutBasement = 1,
    BuildingUndergroundCellar = 2,
    BuildingExternalAntenna = 3,
    BuildingRoofAntenna = 4,
};

inline constexpr int kBuildingTypeCount = 5;

// String identifier names of the building type labels, in list order.
inline constexpr const char* kBuildingTypeLabelIds[kBuildingTypeCount] = {
    "IDS_WALL_LOW", "IDS_WALL_MIDDLE", "IDS_WALL_HIGH", "IDS_WALL_NOATTENUATION", "IDS_WALL_ROOF"};

// Frequency band indices of CNetwork::m_nFrequencyBand.
inline constexpr int kBand169MHz = 0;
inline constexpr int kBand869MHz = 1;
