/*
 * Checks how node loads become ring classes, legend texts and the lines of the output pane. Small
 * lookup functions stand in for the text database, so the expected strings depend only on the
 * formats given here and on the numbers passed in.
 */
#include "display/loaddisplay.h"

#include <gtest/gtest.h>

#include "analysis/nodeload.h"
#include "strings/stringids.h"

TEST(LoadDisplay, RingsSayWhetherTheBatteryLastsAndTheDutyCycleHolds)
{
    struct Case {
        double years;
        bool over;
        LoadClass expected;
    };
    // Target 10 years: 2.4 and 35 years no longer look alike, and the limit is red whatever the battery.
    const Case cases[] = {{35.0, false, LoadClass::Lasting},  {10.0, false, LoadClass::Lasting},
                          {9.9, false, LoadClass::Short},     {5.0, false, LoadClass::Short},
                          {2.4, false, LoadClass::VeryShort}, {35.0, true, LoadClass::OverDutyCycle}};
    // With a target of 10 years, the target itself still counts as lasting and half of it, 5.0,
    // still as short. The last case shows that the duty cycle flag wins over a battery of 35
    // years.
    for (const Case& c : cases) {
        NodeLoad load;
        load.batteryYears = c.years;
        load.overDutyCycle = c.over;
        EXPECT_EQ(loadClass(load, 10.0), c.expected) << c.years;
    }
    EXPECT_STREQ(loadClassColour(LoadClass::Lasting), "#00C000");
    EXPECT_STREQ(loadClassColour(LoadClass::OverDutyCycle), "#FF0000");
    const TextLookup lookup = [](unsigned id) -> std::string {
        return id == IDS_LEGEND_LOAD_SHORT ? "%s to %s years" : id == IDS_LEGEND_LOAD_OVER ? "over %s" : "%s";
    };
    // The short class runs from half the target to the target, 3.5 to 7; the limit 0.1 is shown as
    // 10 %.
    EXPECT_EQ(loadClassText(LoadClass::Short, 7.0, 0.1, lookup), "3.5 to 7 years");
    EXPECT_EQ(loadClassText(LoadClass::OverDutyCycle, 7.0, 0.1, lookup), "over 10 %");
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
    // At most two nodes are listed, so Quiet drops out. 3.2 and 1.4 are shown as 3 and 1, and the
    // byte FC comes out as UTF-8.
    EXPECT_EQ(render(loadLines(loads, 4, 0.1, 2, lookup)),
              "Result 4:\nBusy 7 3 25 % 0.5\nM\xC3\xBChle 2 1 2 % 3.0\nover 10 %: Busy");
    loads[1].overDutyCycle = false;
    // A count of 0 leaves out the node lines but keeps the title and the line about the limit.
    EXPECT_EQ(render(loadLines(loads, 1, 0.3, 0, lookup)), "Result 1:\nnone over 30 %");
}
