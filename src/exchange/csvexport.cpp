/*
 * Builds the node table as one string, taking header and rows from the same nodeColumnAt order so
 * that they line up. The overload for a network wraps it in a bare scene, so both share one
 * writer.
 */
#include "exchange/csvexport.h"

#include "exchange/csvtext.h"
#include "exchange/escapedtext.h"
#include "exchange/exportscene.h"
#include "exchange/nodecolumns.h"
#include "model/codepage.h"
#include "model/network.h"

std::string exportNodesCsv(const CNetwork& network)
{
    return exportNodesCsv(sceneOfNetwork(network));
}

std::string exportNodesCsv(const ExportScene& scene)
{
    constexpr char kDelimiter = ',';
    std::string text = "\xEF\xBB\xBF";
    for (int c = 0; c < kNodeColumnCount; ++c) {
        if (c > 0)
            text += kDelimiter;
        text += nodeColumnHeader(nodeColumnAt(c));
    }
    text += "\r\n";
    for (int i = 0; i < scene.network->nodeCount(); ++i) {
        const CNetworkNode* node = scene.network->node(i);
        if (!node)
            continue;
        // The steps for a value depend on their order: escapedText expects UTF-8, and csvField
        // comes last, so a line feed in a name is already "\x0a" and needs no quotes.
        for (int c = 0; c < kNodeColumnCount; ++c) {
            if (c > 0)
                text += kDelimiter;
            const NodeColumn column = nodeColumnAt(c);
            const std::string value = column == NodeColumn::Aggregation
                                          ? (scene.showsAggregation(i) ? "1" : "0")
                                          : nodeColumnText(*node, column);
            // Control characters as "\xNN", which the import reads back as they were.
            text += csvField(escapedText(cp1252ToUtf8(value)), kDelimiter);
        }
        text += "\r\n";
    }
    return text;
}
