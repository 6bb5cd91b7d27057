/*
 * Describes the attributes of a node for the GIS exports as two parallel lists, the fields with
 * their types and the values of one node. Both walk the node columns in the same order, with the
 * index in front and the hazard flag at the end, so value k belongs to field k. A column left out
 * of one list must be left out of the other, or the values after it land under the wrong names.
 */
#include "exchange/gisfields.h"

#include "exchange/exportscene.h"
#include "exchange/nodecolumns.h"
#include "model/fieldchecks.h"
#include "model/metadatafields.h"
#include "model/network.h"

namespace {

bool isFeatureColumn(NodeColumn column)
{
    return column == NodeColumn::Name || column == NodeColumn::Latitude || column == NodeColumn::Longitude;
}

GisType typeOf(NodeColumn column)
{
    switch (column) {
    case NodeColumn::BuildingType:
    case NodeColumn::SerialNumber:
        return GisType::Int;
    case NodeColumn::Aggregation:
    case NodeColumn::Active:
        return GisType::Bool;
    default:
        return GisType::Text;
    }
}

} // namespace

const std::vector<GisField>& nodeGisFields()
{
    // Built on the first call and shared from then on; callers get a reference to the same list.
    static const std::vector<GisField> fields = [] {
        std::vector<GisField> list{{"index", GisType::Int}};
        for (int c = 0; c < kNodeColumnCount; ++c)
            if (!isFeatureColumn(nodeColumnAt(c)))
                list.push_back({nodeColumnKey(nodeColumnAt(c)), typeOf(nodeColumnAt(c))});
        list.push_back({"hazard", GisType::Bool});
        return list;
    }();
    return fields;
}

std::vector<GisValue> nodeGisValues(const ExportScene& scene, int index)
{
    // The node is used without a null check, so `index` must be that of an existing node.
    const CNetworkNode& node = *scene.network->node(index);
    std::vector<GisValue> values{index};
    for (int c = 0; c < kNodeColumnCount; ++c) {
        // The cases must store what typeOf announces: a number for Int, a bool for Bool, a string
        // for Text.
        switch (const NodeColumn column = nodeColumnAt(c)) {
        case NodeColumn::BuildingType:
            values.emplace_back(node.buildingType());
            break;
        case NodeColumn::SerialNumber:
            values.emplace_back(serialNumberFieldValue(node.serialNumber()));
            break;
        case NodeColumn::Aggregation:
            values.emplace_back(scene.showsAggregation(index));
            break;
        case NodeColumn::Active:
            values.emplace_back(isActiveValue(node.metaData().value(kMetaKeyActive)));
            break;
        default:
            if (!isFeatureColumn(column))
                values.emplace_back(nodeColumnText(node, column));
        }
    }
    values.emplace_back(scene.showsHazard(index));
    return values;
}
