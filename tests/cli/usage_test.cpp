/*
 * Runs the command line tool inside the test process and checks what a user sees: exit status,
 * standard output and standard error. Tests pass an argument list to run(), which returns the
 * status and leaves the text of that one call in m_Out and m_Err, so both must be read before the
 * next run. Many tests start with project(), which imports a small node table and leaves a project
 * file for the commands under test. Others write damaged or nearly empty files by hand to reach
 * the failure paths.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <nlohmann/json.hpp>
#include <set>

#include "clifixture.h"
#include "model/codepage.h"
#include "model/projectfile.h"
#include "model/veloradoc.h"
#include "model/versionheader.h"
#include "strings/localizedstring.h"

namespace {

// A command that runs out of memory, as a reader would with a hostile file.
CliDefinition defineOutOfMemory()
{
    // The definition holds only a raw pointer to this string, as the target of FILE. The action
    // captures the shared pointer without using it, to keep the string alive after this function
    // returns; without the capture the target would dangle.
    auto file = std::make_shared<std::string>();
    return {
        {{.names = "FILE", .kind = CliKind::File, .description = "", .target = file.get(), .required = true}},
        [file](std::ostream&, std::ostream&) -> int { throw std::bad_alloc(); }};
}
// Registered during static initialisation, before the tests run, so the help test finds this
// command in the list too.
const CliRegistration outOfMemory{
    {"test-out-of-memory", "Fails for want of memory", "give one file", &defineOutOfMemory}};

class CliUsage : public CliFixture {
protected:
    // A project whose current network has the given (UTF-8) name and two nodes.
    std::string project(const std::string& network = "Nord")
    {
        // Semicolons separate the fields and numbers have decimal commas: A lies at 52.5, 13.25
        // and B 0.01 degrees further north and east. Only A is an aggregation node.
        const std::string table =
            write("nodes.csv", "name;lat;lon;aggregation\nA;52,5;13,25;ja\nB;52,51;13,26;nein\n");
        // EXPECT, because the ASSERT macros return without a value and do not compile in a
        // function that returns a string. After a failed import the path is returned all the same.
        // The import's own output stays in m_Out until the next run.
        EXPECT_EQ(run({"import-nodes", table, "-n", network, "-o", path("p.rfp")}), ExitDone) << m_Err.str();
        return path("p.rfp");
    }
};

} // namespace

TEST_F(CliUsage, HelpAndVersionGoToStandardOutput)
{
    ASSERT_EQ(run({"--help"}), ExitDone);
    EXPECT_TRUE(m_Err.str().empty());
    // The two spaces before and the one after pin down the whole name, so a longer name that
    // merely contains it does not count.
    for (const CliCommand& command : cliCommands())
        EXPECT_NE(m_Out.str().find(std::string("  ") + command.name + " "), std::string::npos)
            << command.name;
    EXPECT_NE(m_Out.str().find("Exit status: 0 done"), std::string::npos) << m_Out.str();

    ASSERT_EQ(run({"simulate", "--help"}), ExitDone);
    const std::string help = m_Out.str();
    // rfind with position 0 can match only at the start, so this says that the help begins with
    // these words.
    EXPECT_EQ(help.rfind("Find and rank", 0), 0u) << help;
    EXPECT_NE(help.find("Usage: velora simulate [OPTIONS] PROJECT"), std::string::npos) << help;
    EXPECT_NE(help.find("\n  -o,--output RESULTS.rfr"), std::string::npos) << help;
    EXPECT_NE(help.find("\n  --on-weak continue|stop"), std::string::npos) << help;
    EXPECT_NE(help.find("Exit status:"), std::string::npos);

    ASSERT_EQ(run({"export-kml", "-h"}), ExitDone);
    EXPECT_NE(m_Out.str().find("-n,--network"), std::string::npos) << m_Out.str();
    ASSERT_EQ(run({"--version"}), ExitDone);
    EXPECT_EQ(m_Out.str(), "velora " + GetProgramVersion() + "\n");
}

// A command registers itself from its source, so a cmd_*.cpp missing from the tool's source list
// would drop the command silently: every one of them must have registered (cmd_export_csv.cpp as
// export-csv).
TEST_F(CliUsage, EveryCommandSourceRegistersItsCommand)
{
    std::set<std::string> registered;
    for (const CliCommand& command : cliCommands())
        registered.insert(command.name);
    // Counts the sources checked, because the loop would also pass if it matched no file at all.
    int sources = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(VELORA_SOURCE_DIR) / "src/cli")) {
        const std::string file = entry.path().filename().string();
        if (!file.starts_with("cmd_") || !file.ends_with(".cpp"))
            continue;
        // Cuts four characters at each end, "cmd_" and ".cpp": cmd_export_csv.cpp has 18, so the
        // 10 from position 4 remain, export_csv, and become export-csv.
        std::string name = file.substr(4, file.size() - 8);
        std::replace(name.begin(), name.end(), '_', '-');
#ifndef VELORA_CLI_REPORT
        // The report command exists where the report library (Qt Gui) does.
        if (name == "report")
            continue;
#endif
        ++sources;
        EXPECT_TRUE(registered.contains(name)) << file << " registers no command " << name;
    }
    EXPECT_GE(sources, 14);
}

TEST_F(CliUsage, WrongUsageIsExitOneWithOneSentence)
{
    const std::string file = project();
    // Each message is searched for as a part of standard error. Those ending in a line break also
    // check that the sentence stops there.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{}, "Usage: velora"},
        {{"plan"}, "velora: unknown command \"plan\""},
        {{"--colour"}, "velora: unknown option --colour"},
        {{"inspect", file, file}, "velora inspect: give one project or results file\n"},
        {{"simulate", file, "--on-weak", "maybe"},
         "velora simulate: --on-weak takes continue or stop, not \"maybe\"\n"},
        {{"simulate", file, "--on-weak=later"}, "--on-weak takes continue or stop, not \"later\"\n"},
        {{"di", file, file, "--mode", "all"}, "velora di: --mode is routes or connections"},
        {{"export-csv", file, "--output"}, "velora export-csv: --output needs a value\n"},
        {{"export-csv", file, "-o", "a.csv", "--output", "b.csv"},
         "velora export-csv: --output is given twice\n"},
        {{"export-geojson", file, "--row=0", "-o", "x"}, "--row needs a result number from 1 on, not \"0\""},
        {{"simulate", file, "-o", "-"},
         "velora simulate: --output writes a binary file and needs a file name"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.args), ExitUsage) << c.message;
        EXPECT_NE(m_Err.str().find(c.message), std::string::npos) << m_Err.str();
        // Scripts may read standard output as data, so a usage error must leave it empty.
        EXPECT_TRUE(m_Out.str().empty()) << m_Out.str();
    }
}

TEST_F(CliUsage, ShortFormsEqualsSignAndDoubleDash)
{
    const std::string file = project();
    ASSERT_EQ(run({"export-coordinates", file, "-n", "Nord", "--output=" + path("c.csv")}), ExitDone)
        << m_Err.str();
    // A is the origin. On a sphere of radius 6378137 m, 0.01 degrees are 1113.19 m; eastwards this
    // shrinks by the cosine of the mean latitude 52.505 to 677.59. North counts as negative in the
    // second column.
    EXPECT_EQ(read("c.csv"), "0.00,0.00\n677.59,-1113.19\n");
    // After "--" a name that looks like an option is a file.
    EXPECT_EQ(run({"inspect", "--", "-p.rfp"}), ExitBadInput);
    EXPECT_NE(m_Err.str().find("-p.rfp"), std::string::npos) << m_Err.str();
    EXPECT_EQ(m_Err.str().find("unknown option"), std::string::npos) << m_Err.str();
}

TEST_F(CliUsage, DashWritesTheTextFormatsToStandardOutput)
{
    const std::string file = project();
    for (const char* command :
         {"export-csv", "export-geojson", "export-kml", "export-metadata", "export-coordinates"}) {
        SCOPED_TRACE(command);
        ASSERT_EQ(run({command, file, "-o", path("out")}), ExitDone) << m_Err.str();
        ASSERT_EQ(run({command, file, "-o", "-"}), ExitDone) << m_Err.str();
        // Standard output is UTF-8 without a byte order mark, whatever the file holds.
        const std::string written = read("out");
        // A file that starts with the three bytes of the UTF-8 mark must match without them; a
        // file with no mark is taken as code page 1252 and converted before comparing. The check
        // after it makes sure that "-" was not taken as a file name.
        EXPECT_EQ(m_Out.str(),
                  written.starts_with("\xEF\xBB\xBF") ? written.substr(3) : cp1252ToUtf8(written));
        EXPECT_FALSE(std::filesystem::exists("-"));
    }
}

TEST_F(CliUsage, NamesFromTheTerminalReachTheModelInItsCodePage)
{
    const std::string name = "Netz \xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F \xE2\x82\xAC"; // "Netz äöüß €"
    const std::string file = project(name);
    // m_Out still holds the output of the import that project() ran, so this must come before the
    // next run.
    EXPECT_NE(m_Out.str().find("into network \"" + name + "\""), std::string::npos) << m_Out.str();
    CVeloraDoc doc;
    OnOpenDocument(doc, file);
    // The model holds one byte per character: C3 A4 has become E4, and the three bytes E2 82 AC of
    // the euro sign have become 80.
    EXPECT_EQ(doc.GetCurrentNetwork()->name(), "Netz \xE4\xF6\xFC\xDF \x80");

    EXPECT_EQ(run({"export-metadata", file, "--network", name, "-o", "-"}), ExitDone) << m_Err.str();
    EXPECT_EQ(run({"export-coordinates", file, "-n", name, "-o", "-"}), ExitDone) << m_Err.str();
    EXPECT_EQ(run({"simulate", file, "-n", name, "--json", "-q"}), ExitDone) << m_Err.str();
    // The start of the JSON is compared as raw text, which also fixes the order of the first two
    // keys and shows that the name came back as UTF-8.
    EXPECT_EQ(m_Out.str().rfind("{\"file\":\"" + file + "\",\"network\":\"" + name + "\"", 0), 0u)
        << m_Out.str();
    // The beginning of a network name is not enough to select it, and the message repeats the name
    // as it was typed.
    EXPECT_EQ(run({"export-kml", file, "-n", "Netz \xC3\xA4", "-o", "-"}), ExitBadInput);
    EXPECT_NE(m_Err.str().find("has no network \"Netz \xC3\xA4\""), std::string::npos) << m_Err.str();
}

TEST_F(CliUsage, JsonRunsReportFailuresAsJson)
{
    // The local variable hides the method of the same name, hence this->.
    const std::string project = this->project();
    // Keeps the 25 bytes of the version header (a length byte and 24 characters) and adds a block
    // whose two-byte size says 15: the 13 bytes of "ARMA_FLD_BIN\n" and "zz". The explicit length
    // 17 is needed because the text contains a zero byte.
    write("bad.rfr", read("p.rfp").substr(0, 25) + std::string("\x0f\0ARMA_FLD_BIN\nzz", 17));
    ASSERT_EQ(run({"inspect", path("bad.rfr"), "--json"}), ExitBadInput);
    const auto failure = nlohmann::json::parse(m_Out.str());
    EXPECT_EQ(failure["status"], ExitBadInput);
    EXPECT_EQ(failure["file"], path("bad.rfr")); // as given
    // 25 header bytes, 2 size bytes and 13 bytes of the table's first line make 40, the position
    // of "zz", where reading fails.
    EXPECT_EQ(failure["offset"], 40);
    EXPECT_EQ(failure["field"], "results table");
    // Both outputs carry the same sentence; standard error only adds the command in front and the
    // line break.
    EXPECT_EQ("velora inspect: " + failure["message"].get<std::string>() + "\n", m_Err.str());

    ASSERT_EQ(run({"simulate", path("none.rfp"), "--json"}), ExitBadInput);
    EXPECT_NE(nlohmann::json::parse(m_Out.str())["message"].get<std::string>().find("none.rfp"),
              std::string::npos);
    // A file that does not exist has no position to report, so the key is left out altogether.
    EXPECT_FALSE(nlohmann::json::parse(m_Out.str()).contains("offset"));
    ASSERT_EQ(run({"di", project, project, "--json", "--mode", "all"}), ExitUsage);
    EXPECT_EQ(nlohmann::json::parse(m_Out.str())["status"], ExitUsage);
}

TEST_F(CliUsage, RunningOutOfMemoryNamesTheFile)
{
    // No huge.rfp is needed, since the action throws without opening it. The exception must end as
    // an ordinary bad input status and not escape from run().
    ASSERT_EQ(run({"test-out-of-memory", "huge.rfp"}), ExitBadInput);
    EXPECT_EQ(m_Err.str(), "velora test-out-of-memory: not enough memory for huge.rfp\n");
}

TEST_F(CliUsage, ControlCharactersFromFilesShowVisibly)
{
    const std::string file = project("Nord");
    CVeloraDoc doc;
    OnOpenDocument(doc, file);
    // ESC ]0; up to BEL sets the window title of many terminals, and ESC [2J in the node name
    // clears the screen. Printed raw, a file could thus change the terminal of whoever inspects
    // it.
    doc.GetCurrentNetwork()->setName("N\x1b]0;x\x07\x9d");
    doc.GetCurrentNetwork()->node(0)->setName("A\x1b[2J");
    OnSaveDocument(doc, file);

    ASSERT_EQ(run({"inspect", file}), ExitDone) << m_Err.str();
    // The doubled backslashes stand for one printed backslash: the byte 1B appears as the four
    // characters \x1b.
    EXPECT_NE(m_Out.str().find("network \"N\\x1b]0;x\\x07\\x9d\": 2 nodes"), std::string::npos)
        << m_Out.str();
    ASSERT_EQ(run({"simulate", file, "-q"}), ExitDone) << m_Err.str();
    EXPECT_NE(m_Out.str().find("A\\x1b[2J"), std::string::npos) << m_Out.str();
    for (const char control : {'\x1b', '\x07'})
        EXPECT_EQ(m_Out.str().find(control), std::string::npos);
}

TEST_F(CliUsage, SimulatingANetworkWithoutNodesSaysSoInWords)
{
    CVeloraDoc doc;
    OnSaveDocument(doc, path("empty.rfp"));
    ASSERT_EQ(run({"simulate", path("empty.rfp")}), ExitBadInput);
    EXPECT_NE(m_Err.str().find("has fewer than two nodes; a simulation needs two or more"), std::string::npos)
        << m_Err.str();
    EXPECT_EQ(run({"export-coordinates", path("empty.rfp"), "-o", "-"}), ExitBadInput);
    // Selects the language for the lookup below only; the message in m_Err was already written by
    // the run above.
    SetLanguage("eng");
    const std::string text = LoadLocalizedString(IDS_NONODES);
    // If the lookup gave back the identifier itself, the search for the text would prove nothing
    // about the wording.
    ASSERT_NE(text, "IDS_NONODES");
    EXPECT_NE(m_Err.str().find(text), std::string::npos) << m_Err.str();
    EXPECT_EQ(m_Err.str().find("IDS_NONODES"), std::string::npos) << m_Err.str();
}

TEST_F(CliUsage, AnOutputThatIsAnInputIsRefused)
{
    const std::string file = project();
    // Taken before the refused runs, to show afterwards that none of them touched the file.
    const std::string bytes = read("p.rfp");
    const std::string di = write("d.csv", "2;1;1/128;\n");
    // A second path to the same file: comparing the paths as text would not notice that input and
    // output are one.
    std::filesystem::create_symlink(file, path("link.rfp"));
    // The output comes last in each case, because the loop expects args.back() in the message,
    // spelled as given even when it is the link.
    const std::vector<std::vector<std::string>> cases = {
        {"simulate", file, "-o", file},
        {"report", file, "-o", path("link.rfp")},
        {"export-csv", path("link.rfp"), "-o", file},
        {"calibrate", file, di, "-o", di},
    };
    for (const auto& args : cases) {
        // The report command is not part of every build, so its case is skipped where it is
        // absent.
        if (!hasCommand(args[0]))
            continue;
        SCOPED_TRACE(args[0]);
        EXPECT_EQ(run(args), ExitUsage);
        EXPECT_NE(m_Err.str().find(args.back() + " is also the input "), std::string::npos) << m_Err.str();
    }
    EXPECT_EQ(read("p.rfp"), bytes);
    EXPECT_EQ(read("d.csv"), "2;1;1/128;\n");
    // Adding nodes to a project updates it in place.
    const std::string more = write("more.csv", "name;lat;lon\nC;52,52;13,27\n");
    EXPECT_EQ(run({"import-nodes", more, "--into", file, "-o", file}), ExitDone) << m_Err.str();
}

// One kind of failure, one exit status and the tool's own words, whichever command meets it.
TEST_F(CliUsage, NetworksACommandCannotWorkOnAreRefusedAlike)
{
    write("one.csv", "name;lat;lon;aggregation\nA;52,5;13,25;ja\n");
    ASSERT_EQ(run({"import-nodes", path("one.csv"), "-o", path("one.rfp")}), ExitDone) << m_Err.str();
    // The length byte 18 hex is 24, the number of characters in the version text. With four zero
    // bytes after it, the file opens as a project without nodes.
    write("none.rfp", "\x18Velora Version :1.02.0.0" + std::string(4, '\0'));
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"simulate", path("one.rfp")}, "has fewer than two nodes; a simulation needs two or more"},
        {{"suggest", path("one.rfp")}, "has fewer than two nodes; a minimal cut needs two or more"},
        {{"simulate", path("none.rfp")}, "has fewer than two nodes; a simulation needs two or more"},
        {{"suggest", path("none.rfp")}, "has fewer than two nodes; a minimal cut needs two or more"},
        {{"export-coordinates", path("none.rfp"), "-o", "-"}, path("none.rfp") + ": Network has no nodes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        EXPECT_EQ(run(c.args), ExitBadInput);
        EXPECT_NE(m_Err.str().find(c.message), std::string::npos) << m_Err.str();
        // The message should speak of networks and nodes, the words a user knows.
        EXPECT_EQ(m_Err.str().find("graph"), std::string::npos) << m_Err.str();
    }
}
