/*
 * Asks the database for each building type's label in three languages and gathers the texts found,
 * so a failed or empty lookup just leaves a type with fewer labels.
 */
#include "exchange/buildingtypelabels.h"

#include "strings/xmldbase.h"

BuildingTypeLabels buildingTypeLabels(const CXMLDBase& database)
{
    BuildingTypeLabels labels;
    for (int i = 0; i < kBuildingTypeCount; ++i)
        for (const char* language : {"deu", "eng", "fra"}) {
            std::string text;
            if (database.LookupText(kBuildingTypes[static_cast<std::size_t>(i)].labelId, text, language)
                && !text.empty())
                labels[static_cast<size_t>(i)].push_back(text);
        }
    return labels;
}
