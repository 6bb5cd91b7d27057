#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <thread>

#include <nlohmann/json.hpp>

#include "clifixture.h"
#include "engine/towngenerator.h"
#include "model/buildingtype.h"
#include "model/network.h"
#include "model/networksmap.h"
#include "model/projectfile.h"
#include "model/veloradoc.h"
#include "model/worldposition.h"
#include "strings/localizedstring.h"

namespace {

const std::string kTown = VELORA_SOURCE_DIR "/examples/town.rfp";
const std::string kTownDI = VELORA_SOURCE_DIR "/examples/town_DAG.csv";

// What a shell command writes on its standard output.
std::string commandOutput(const std::string& command)
{
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string text;
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get()))
        text += buffer;
    return text;
}

// The PDF's text as pdftotext reads it, or nothing when poppler's tools are not installed.
std::string pdfText(const std::string& pdf)
{
    return commandOutput("pdftotext '" + pdf + "' - 2>/dev/null");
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
    ASSERT_EQ(run({"report", kTown, "--results", path("town.rfr"), "--row", "2", "--di", kTownDI,
                   "--language", "deu", "--planner", "Anna Berg", "-o", path("plan.pdf")}),
              ExitDone)
        << m_Err.str();
    EXPECT_EQ(m_Out.str(), "wrote " + path("plan.pdf") + "\n");
    ASSERT_TRUE(std::filesystem::exists(path("plan.pdf")));
    EXPECT_EQ(read("plan.pdf").rfind("%PDF-", 0), 0u);
    const std::string text = pdfText(path("plan.pdf"));
    if (text.empty())
        GTEST_SKIP() << "pdftotext is not installed";
    for (const char* expected :
         {"Planungsbericht", "town.rfp", "town.rfr", "Routen von Ergebnis 2", "Robustheit",
          "Vergleich mit dem realen Netz", "town_DAG.csv", "Routen von Ergebnis 2 und des realen Netzes"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    EXPECT_NE(commandOutput("pdfinfo '" + path("plan.pdf") + "'").find("Anna Berg (Velora Studio)"),
              std::string::npos);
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
        {{"--results", path("town.rfr"), "--row", "99"},
         ExitBadInput,
         "town.rfr holds results 1 to 3, not 99"},
        {{"--results", kTown}, ExitBadInput, "results table"},
        {{"--network", "Nowhere"}, ExitBadInput, "Nowhere"},
        {{"--di", path("missing.csv")}, ExitBadInput, "missing.csv"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"report", kTown, "-o", path("plan.pdf")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(run(args), c.status) << c.message;
        EXPECT_NE(m_Err.str().find(c.message), std::string::npos) << m_Err.str();
        EXPECT_FALSE(std::filesystem::exists(path("plan.pdf"))) << c.message;
    }
    // Saved as every file is: the message names the file and the reason.
    EXPECT_EQ(run({"report", kTown, "-o", path("missing/plan.pdf")}), ExitBadInput);
    EXPECT_NE(m_Err.str().find("missing/plan.pdf\": No such file or directory"), std::string::npos)
        << m_Err.str();
}

// The report is saved as every file is: a device or a FIFO is written, not replaced; a full disk and
// a read-only file are failures that keep what was there.
TEST_F(ReportCommand, SavesThroughTheSafeSave)
{
    const std::string fifo = path("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string piped;
    std::thread reader([&] {
        std::ifstream in(fifo, std::ios::binary);
        piped.assign(std::istreambuf_iterator<char>(in), {});
    });
    EXPECT_EQ(run({"report", kTown, "-o", fifo}), ExitDone) << m_Err.str();
    reader.join();
    EXPECT_EQ(piped.rfind("%PDF-", 0), 0u);
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));

    EXPECT_EQ(run({"report", kTown, "-o", "/dev/full"}), ExitBadInput);
    EXPECT_NE(m_Err.str().find("No space left on device"), std::string::npos) << m_Err.str();
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));

    const std::string kept = write("kept.pdf", "the old report");
    std::filesystem::permissions(kept, std::filesystem::perms::owner_read | std::filesystem::perms::group_read
                                           | std::filesystem::perms::others_read);
    EXPECT_EQ(run({"report", kTown, "-o", kept}), ExitBadInput);
    EXPECT_NE(m_Err.str().find("read-only"), std::string::npos) << m_Err.str();
    EXPECT_EQ(read("kept.pdf"), "the old report");
    EXPECT_EQ(std::filesystem::status(kept).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::group_read
                  | std::filesystem::perms::others_read);
}

// A weak layout's report lists the changes that velora suggest finds, and what they achieve.
TEST_F(ReportCommand, WeakLayoutGetsTheChangesOfTheSuggestCommand)
{
    auto network = generateTownNetwork({.nodeCount = 20, .flaggedCount = 2, .seed = 3});
    CNetworkNode& far = *network->nodes().back();
    far.setLongitude(far.longitude() + 2000.0 / 74300.0); // two kilometres east, out of everyone's reach
    const WorldPosition world = worldPositionOf(far.latitude(), far.longitude());
    far.setWorldX(world.x);
    far.setWorldY(world.y);
    far.setBuildingType(BuildingExternalAntenna);
    CVeloraDoc doc;
    const std::string key = network->name();
    doc.SetCurrentNetwork(doc.ensureNetworks().insert(key, std::move(network)));
    OnSaveDocument(doc, path("weak.rfp"));

    ASSERT_EQ(run({"suggest", path("weak.rfp"), "--json"}), ExitDone) << m_Err.str();
    const nlohmann::json plan = nlohmann::json::parse(m_Out.str());
    ASSERT_FALSE(plan["robustBefore"].get<bool>());
    ASSERT_FALSE(plan["suggestions"].empty());
    ASSERT_EQ(run({"report", path("weak.rfp"), "-o", path("weak.pdf")}), ExitDone) << m_Err.str();
    const std::string text = pdfText(path("weak.pdf"));
    if (text.empty())
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_NE(text.find("Changes that make the layout robust"), std::string::npos);
    for (const auto& s : plan["suggestions"])
        EXPECT_NE(text.find(s["name"].get<std::string>()), std::string::npos) << s["name"];
    EXPECT_NE(text.find("With these changes the minimal cut has "
                        + std::to_string(plan["minimalCutAfter"].get<int>()) + " edges."),
              std::string::npos)
        << text;
    // The map marks the weak nodes and the suggested changes, and its legend says so.
    EXPECT_NE(text.find("Weak node"), std::string::npos);
    EXPECT_NE(text.find("Suggested change"), std::string::npos);
}

// A DI-file full of devices the project does not know names the first few and the count.
TEST_F(ReportCommand, UnknownSerialsOfTheDIFileAreCountedNotListed)
{
    std::string di = read(kTownDI);
    const std::string firstLine = di.substr(0, di.find('\n') + 1);
    for (int serial = 900001; serial <= 900300; ++serial) {
        std::string line = firstLine;
        line.replace(0, line.find(';'), std::to_string(serial));
        di += line;
    }
    write("strangers.csv", di);
    ASSERT_EQ(run({"report", kTown, "--di", path("strangers.csv"), "-o", path("plan.pdf")}), ExitDone)
        << m_Err.str();
    const std::string text = pdfText(path("plan.pdf"));
    if (text.empty())
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_NE(text.find("900001"), std::string::npos);
    EXPECT_EQ(text.find("900011"), std::string::npos);
    EXPECT_NE(text.find("(300 in all)"), std::string::npos);
}

// Two nodes with names of 300 000 characters, with the address space of a small machine: the
// report is written with the names cut, or ends with the tool's message, never with a signal.
TEST_F(ReportCommand, HugeNamesInLittleMemoryEndInAReportOrAMessage)
{
    auto network = generateTownNetwork({.nodeCount = 2, .flaggedCount = 1, .seed = 3});
    network->node(0)->setName(std::string(300000, 'A'));
    network->node(1)->setName(std::string(300000, 'B'));
    CVeloraDoc doc;
    const std::string key = network->name();
    doc.SetCurrentNetwork(doc.ensureNetworks().insert(key, std::move(network)));
    OnSaveDocument(doc, path("long.rfp"));
    const std::string command = "ulimit -v 2000000; '" VELORA_BINARY_DIR "/src/velora' report '"
                                + path("long.rfp") + "' -o '" + path("long.pdf")
                                + "' >/dev/null 2>&1; echo $?";
    const std::string status = commandOutput(command);
    EXPECT_TRUE(status == "0\n" || status == "2\n") << status;
    if (status == "0\n") {
        const std::string text = pdfText(path("long.pdf"));
        EXPECT_EQ(text.find(std::string(100, 'A')), std::string::npos);
        EXPECT_NE(text.find("AAAAAAAAAA"), std::string::npos);
    }
}

// Written without a display and without a session's runtime folder, the report leaves standard
// error empty.
TEST_F(ReportCommand, HeadlessRunKeepsStandardErrorQuiet)
{
    const std::string command = "env -u XDG_RUNTIME_DIR QT_QPA_PLATFORM= DISPLAY= '" VELORA_BINARY_DIR
                                "/src/velora' report '"
                                + kTown + "' -o '" + path("plan.pdf") + "' 2>&1 >/dev/null";
    EXPECT_EQ(commandOutput(command), "");
    EXPECT_TRUE(std::filesystem::exists(path("plan.pdf")));
}

TEST_F(ReportCommand, SourceDateEpochGivesTheCreationDate)
{
    // Reproducible builds set it; the help documents are written the same way.
    setenv("SOURCE_DATE_EPOCH", "1766016000", 1);
    const int status = run({"report", kTown, "-o", path("dated.pdf")});
    unsetenv("SOURCE_DATE_EPOCH");
    ASSERT_EQ(status, ExitDone) << m_Err.str();
    EXPECT_NE(read("dated.pdf").find("/CreationDate (D:20251218000000Z)"), std::string::npos);
}
