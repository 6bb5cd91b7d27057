#include "exchange/csvexport.h"

#include "exchange/csvtext.h"
#include "exchange/nodecolumns.h"
#include "model/codepage.h"
#include "model/network.h"

std::string exportNodesCsv(const CNetwork& network)
{
    constexpr char kDelimiter = ',';
    std::string text = "\xEF\xBB\xBF";
    for (int c = 0; c < kNodeColumnCount; ++c) {
        if (c > 0)
            text += kDelimiter;
        text += nodeColumnHeader(nodeColumnAt(c));
    }
    text += "\r\n";
    for (const auto& node : network.m_Nodes) {
        if (!node)
            continue;
        for (int c = 0; c < kNodeColumnCount; ++c) {
            if (c > 0)
                text += kDelimiter;
            text += csvField(cp1252ToUtf8(nodeColumnText(*node, nodeColumnAt(c))), kDelimiter);
        }
        text += "\r\n";
    }
    return text;
}
