#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "clifixture.h"
#include "strings/localizedstring.h"

namespace {

const std::string kTown = VELORA_SOURCE_DIR "/examples/town.rfp";

// The PDF's text as pdftotext reads it, or nothing when poppler's tools are not installed.
std::string pdfText(const std::string& pdf)
{
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(("pdftotext '" + pdf + "' - 2>/dev/null").c_str(), "r"),
                                               pclose);
    std::string text;
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get()))
        text += buffer;
    return text;
}

} // namespace

class ReportCommand : public CliFixture {
protected:
    // The language a report chose stays the process's; the other commands' tests expect English.
    void TearDown() override { SetLanguage("eng"); }
};

TEST_F(ReportCommand, WritesTheReportOfTheChosenResultInTheChosenLanguage)
{
    ASSERT_EQ(run({"simulate", kTown, "-q", "-o", path("town.rfr")}), ExitDone) << m_Err.str();
    ASSERT_EQ(run({"report", kTown, "--results", path("town.rfr"), "--row", "2", "--language", "deu", "-o",
                   path("plan.pdf")}),
              ExitDone)
        << m_Err.str();
    EXPECT_EQ(m_Out.str(), "wrote " + path("plan.pdf") + "\n");
    ASSERT_TRUE(std::filesystem::exists(path("plan.pdf")));
    EXPECT_EQ(read("plan.pdf").rfind("%PDF-", 0), 0u);
    const std::string text = pdfText(path("plan.pdf"));
    if (text.empty())
        GTEST_SKIP() << "pdftotext is not installed";
    for (const char* expected :
         {"Planungsbericht", "town.rfp", "town.rfr", "Routen von Ergebnis 2", "Robustheit"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
}

TEST_F(ReportCommand, RefusesWhatItCannotReportOn)
{
    ASSERT_EQ(run({"simulate", kTown, "-q", "-o", path("town.rfr")}), ExitDone) << m_Err.str();
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {{"--row", "2"}, ExitUsage, "--row needs --results"},
        {{"--language", "hun"}, ExitUsage, "--language takes deu, eng or fra, not \"hun\""},
        {{"--results", path("town.rfr"), "--row", "99"}, ExitBadInput, "there is no result 99"},
        {{"--results", kTown}, ExitBadInput, "results table"},
        {{"--network", "Nowhere"}, ExitBadInput, "Nowhere"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"report", kTown, "-o", path("plan.pdf")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(run(args), c.status) << c.message;
        EXPECT_NE(m_Err.str().find(c.message), std::string::npos) << m_Err.str();
        EXPECT_FALSE(std::filesystem::exists(path("plan.pdf"))) << c.message;
    }
    EXPECT_EQ(run({"report", kTown, "-o", path("missing/plan.pdf")}), ExitBadInput);
    EXPECT_NE(m_Err.str().find("cannot write"), std::string::npos) << m_Err.str();
}
