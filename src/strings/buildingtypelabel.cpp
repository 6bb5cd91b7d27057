/*
 * Turns a building type number into its localized label, or into digits for an unknown type.
 */
#include "strings/buildingtypelabel.h"

#include "model/buildingtype.h"
#include "strings/localizedstring.h"

std::string buildingTypeLabelText(int type)
{
    const std::optional<BuildingTypeInfo> info = buildingTypeInfo(type);
    return info ? LookupTextByName(info->labelId) : std::to_string(type);
}
