#pragma once
#include <armadillo>
#include <string>
#include <vector>

#include "common/resultstable.h"

class CNetwork;

// Which row of a results table is on display, shared by the simulation and analysis panes.
// Every command first moves the index so that the following advance() lands on the row to show.
class CResultStepper {
public:
    int current() const { return m_nCurrent; }
    void setCurrent(int index) { m_nCurrent = index; }
    void reset() { m_nCurrent = 0; }

    // One row on; beyond the last row (or with no rows) it wraps to 0. Returns the new index.
    int advance(int rowCount);
    // Previous: two back but not before -1, so that advance() shows one row back (or row 0 again).
    void stepBack();
    // A list row was activated: advance() will show the row with this item data.
    void activate(int itemData);

    bool shownFromList() const { return m_bShownFromList; }
    void setShownFromList(bool shown) { m_bShownFromList = shown; }

private:
    int m_nCurrent = 0;
    bool m_bShownFromList = false;
};

// The aggregation nodes of a row joined by ", ": node names of `network`, or the indices when
// there is no network. An index the network does not hold (it changed since the run) is
// written as its number instead of reading past the node list.
std::string aggregationNodesText(const std::vector<int>& indices, const CNetwork* network);

// The three columns of one line of the results list; `row` is also the line's item data.
struct ResultListRow {
    int row = 0;
    std::string number;           // row + 1
    std::string aggregationNodes; // see aggregationNodesText
    std::string rank;             // rankVector(row) with "%1.0f", empty when it has no entry
};

std::vector<ResultListRow> resultListRows(const ResultsTable& table, const arma::mat& rankVector,
                                          const CNetwork* network);
