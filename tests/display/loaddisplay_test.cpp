#include "display/loaddisplay.h"

#include <gtest/gtest.h>

#include "analysis/nodeload.h"
#include "strings/stringids.h"

TEST(LoadDisplay, ColourRunsFromGreenOverYellowToRedAtTheLimit)
{
    EXPECT_EQ(loadColour(0.0, 0.1), "#00C000");
    EXPECT_EQ(loadColour(0.05, 0.1), "#FFC000");
    EXPECT_EQ(loadColour(0.1, 0.1), "#FF0000");
    EXPECT_EQ(loadColour(0.7, 0.1), "#FF0000");
    EXPECT_EQ(loadColour(0.0, 0.0), "#FF0000"); // no share is allowed at all
}

TEST(LoadDisplay, LinesListTheMostLoadedFirstAndNameThoseOverTheLimit)
{
    const TextLookup lookup = [](unsigned id) -> std::string {
        switch (id) {
        case IDS_LOAD_TITLE:
            return "Result %d:";
        case IDS_LOAD_NODE:
            return "%s %d %s %s %s";
        case IDS_LOAD_OVER:
            return "over %s: %s";
        default:
            return "none over %s";
        }
    };
    std::vector<NodeLoad> loads(3);
    loads[0] = {0, "Quiet", 0, 100, 0, 0.001, 0, 12.34, false};
    loads[1] = {1, "Busy", 7, 800, 3.2, 0.25, 0, 0.5, true};
    loads[2] = {2, "M\xFChle", 2, 300, 1.4, 0.02, 0, 3.0, false};
    auto render = [&](const COutputEntryList& lines) {
        std::string text;
        for (const COutputEntry& line : lines)
            text += line.render(lookup);
        return text;
    };
    EXPECT_EQ(render(loadLines(loads, 4, 0.1, 2, lookup)),
              "Result 4:\nBusy 7 3 25 % 0.5\nM\xC3\xBChle 2 1 2 % 3.0\nover 10 %: Busy");
    loads[1].overDutyCycle = false;
    EXPECT_EQ(render(loadLines(loads, 1, 0.3, 0, lookup)), "Result 1:\nnone over 30 %");
}
