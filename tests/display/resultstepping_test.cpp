#include <gtest/gtest.h>

#include "display/resultstepping.h"
#include "model/network.h"

namespace {

// A table of `rows` results whose row r has the aggregation nodes in `ap[r]`.
ResultsTable tableWith(const std::vector<std::vector<double>>& ap)
{
    ResultsTable table(ap.size(), 4);
    for (size_t r = 0; r < ap.size(); ++r) {
        table.set(r, 0, arma::rowvec(ap[r]));
        table.set(r, 3, arma::mat(1, 1, arma::fill::zeros));
    }
    return table;
}

} // namespace

TEST(ResultStepper, NextPreviousAndActivationLandOnTheRightRow)
{
    CResultStepper stepper;
    // A fresh pane (index 0) shows row 1 first; a loaded table starts at -1 and shows row 0.
    EXPECT_EQ(stepper.advance(3), 1);
    EXPECT_EQ(stepper.advance(3), 2);
    EXPECT_EQ(stepper.advance(3), 0) << "Next on the last row wraps to the first";

    stepper.stepBack(); // Previous on the first row shows the first row again
    EXPECT_EQ(stepper.advance(3), 0);
    stepper.advance(3); // on row 1 (the second row)
    stepper.stepBack();
    EXPECT_EQ(stepper.advance(3), 0) << "Previous on the second row shows the first";

    stepper.activate(2);
    EXPECT_EQ(stepper.advance(3), 2);

    stepper.setCurrent(-1);
    EXPECT_EQ(stepper.advance(3), 0);
    // A run that left fewer rows than the old index wraps to 0.
    stepper.setCurrent(5);
    EXPECT_EQ(stepper.advance(2), 0);
    EXPECT_EQ(stepper.advance(0), 0);
}

TEST(ResultList, RowsShowNumberNamesAndRank)
{
    CNetwork network;
    for (const char* name : {"A", "B", "C"}) {
        network.appendNode(std::make_unique<CNetworkNode>());
        network.nodes().back()->setName(name);
    }
    const ResultsTable table = tableWith({{2}, {0, 1}, {7}});
    const arma::mat rank = arma::colvec{2.0, 1.0, 3.0};

    const std::vector<ResultListRow> rows = resultListRows(table, rank, &network);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].number, "1");
    EXPECT_EQ(rows[0].aggregationNodes, "C");
    EXPECT_EQ(rows[0].rank, "2");
    EXPECT_EQ(rows[1].aggregationNodes, "A, B");
    EXPECT_EQ(rows[1].row, 1);
    // The node list no longer has index 7: the number stands in for the name.
    EXPECT_EQ(rows[2].aggregationNodes, "7");

    const std::vector<ResultListRow> withoutNetwork = resultListRows(table, rank, nullptr);
    EXPECT_EQ(withoutNetwork[1].aggregationNodes, "0, 1");

    // A rank vector that could not be read leaves the rank column empty.
    EXPECT_EQ(resultListRows(table, arma::mat(), &network)[0].rank, "");
}
