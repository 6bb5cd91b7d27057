/*
 * Keeps the index of the shown row and turns table rows into list text. stepBack and activate only
 * place the index before their target, so each needs a following advance, which also does the
 * wrapping. resultListRows gets its node names from aggregationNodesText.
 */
#include "display/resultstepping.h"

#include <algorithm>
#include <cstdio>

#include "model/network.h"
#include "results/resultrow.h"

int CResultStepper::advance(int rowCount)
{
    ++m_nCurrent;
    if (m_nCurrent >= rowCount || m_nCurrent < 0)
        m_nCurrent = 0;
    return m_nCurrent;
}

void CResultStepper::stepBack()
{
    // From row 3 this gives 1 and advance lands on 2; from row 0 it gives -1, so advance returns
    // 0.
    m_nCurrent = std::max(m_nCurrent - 2, -1);
}

void CResultStepper::activate(int itemData)
{
    m_nCurrent = itemData - 1;
}

std::string aggregationNodesText(const std::vector<int>& indices, const CNetwork* network)
{
    std::string text;
    for (size_t i = 0; i < indices.size(); ++i) {
        if (i > 0)
            text += ", ";
        const int index = indices[i];
        const CNetworkNode* node =
            network && index >= 0 && index < network->nodeCount() ? network->node(index) : nullptr;
        text += node ? node->name() : std::to_string(index);
    }
    return text;
}

std::vector<ResultListRow> resultListRows(const ResultsTable& table, const arma::mat& rankVector,
                                          const CNetwork* network)
{
    std::vector<ResultListRow> rows;
    // Column 0 is read for each row below, so it must exist.
    if (table.columnCount() == 0)
        return rows;
    for (arma::uword r = 0; r < table.rowCount(); ++r) {
        ResultListRow line;
        line.row = static_cast<int>(r);
        line.number = std::to_string(r + 1);
        line.aggregationNodes = aggregationNodesText(aggregationIndices(table(r, 0)), network);
        if (r < rankVector.n_elem) {
            char rank[400]; // "%1.0f" of the largest double has 309 digits
            std::snprintf(rank, sizeof rank, "%1.0f", rankVector(r));
            line.rank = rank;
        }
        rows.push_back(std::move(line));
    }
    return rows;
}
