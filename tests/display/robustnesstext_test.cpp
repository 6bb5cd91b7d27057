#include "display/robustnesstext.h"

#include <gtest/gtest.h>

#include "strings/stringids.h"

namespace {

// Short stand-ins for the database texts, so that each case shows which line was chosen.
std::string lookup(unsigned id)
{
    switch (id) {
    case IDS_ROBUSTNESS_CUTFOUND:
        return "cut %d: %s";
    case IDS_ROBUSTNESS_SPLIT:
        return "split";
    case IDS_ROBUSTNESS_NOTROBUST:
        return "needs %d, not robust";
    case IDS_ROBUSTNESS_ROBUST:
        return "needs %d, robust";
    case IDS_ROBUSTNESS_WEAK:
        return "weak below %d: %s";
    case IDS_ROBUSTNESS_NOWEAK:
        return "none weak, all %d";
    case IDS_ROBUSTNESS_FEWEST:
        return "fewest %d: %s";
    default:
        return "?";
    }
}

std::string rendered(const RobustnessVerdict& verdict)
{
    const auto name = [](arma::uword i) { return "N" + std::to_string(i); };
    std::string text;
    for (const COutputEntry& line : robustnessLines(verdict, name, lookup))
        text += line.render(lookup);
    return text;
}

} // namespace

TEST(RobustnessText, NamesTheCutWhatRobustMeansAndTheWeakNodes)
{
    const CutEdgeList five{{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}};
    const struct {
        RobustnessVerdict verdict;
        const char* text;
    } cases[] = {
        {{{{0, 1}}, {0, 1}}, "cut 1: N0 \u2013 N1\nneeds 5, not robust\nweak below 5: N0, N1"},
        {{{}, {3}}, "split\nneeds 5, not robust\nweak below 5: N3"},
        // Two meshes joined by three links: nobody is weak, the cut lies between the groups.
        {{{{2, 9}, {3, 10}, {4, 11}}, {}},
         "cut 3: N2 \u2013 N9; N3 \u2013 N10; N4 \u2013 N11\nneeds 5, not robust\n"
         "none weak, all 5"},
        // Robust: the nodes with as many links as the cut are named, never as weak.
        {{five, {0}},
         "cut 5: N0 \u2013 N1; N0 \u2013 N2; N0 \u2013 N3; N0 \u2013 N4; N0 \u2013 N5\nneeds 5, robust\n"
         "fewest 5: N0"},
        {{five, {}},
         "cut 5: N0 \u2013 N1; N0 \u2013 N2; N0 \u2013 N3; N0 \u2013 N4; N0 \u2013 N5\nneeds 5, robust"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rendered(c.verdict), c.text);
}
