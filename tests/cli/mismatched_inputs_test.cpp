// Input that claims to belong to a project but does not: refused with the file and what differs.
#include <gtest/gtest.h>

#include "clifixture.h"
#include "engine/towngenerator.h"
#include "model/network.h"
#include "model/networksmap.h"
#include "model/projectfile.h"
#include "model/veloradoc.h"

namespace {

// Supplies matching and mismatching inputs: towns that differ by seed or by one edit, and results
// files made by really simulating them.
class MismatchedInputs : public CliFixture {
protected:
    // A generated town saved under `name`; `change` may edit it first.
    std::string writeTown(const std::string& name, unsigned seed, void (*change)(CNetwork&) = nullptr)
    {
        // Only the seed varies between calls. The same seed has to give the same town, because the
        // case with the changed serial number relies on everything else being equal.
        TownLayout layout;
        layout.nodeCount = 8;
        layout.flaggedCount = 2;
        layout.seed = seed;
        auto network = generateTownNetwork(layout);
        if (change)
            change(*network);
        CVeloraDoc doc;
        // The key is copied first: inside the insert call the order of evaluating the arguments is
        // unspecified, so name() could otherwise run on a pointer already moved from.
        const std::string key = network->name();
        doc.SetCurrentNetwork(doc.ensureNetworks().insert(key, std::move(network)));
        OnSaveDocument(doc, path(name));
        return path(name);
    }

    std::string resultsOf(const std::string& project, const std::string& name)
    {
        // EXPECT and not ASSERT, since gtest's fatal assertions can only be used in functions that
        // return void.
        EXPECT_EQ(run({"simulate", project, "-q", "-o", path(name)}), ExitDone) << m_Err.str();
        return path(name);
    }
};

} // namespace

TEST_F(MismatchedInputs, AreRefusedWithTheFileAndWhatDiffers)
{
    const std::string town = writeTown("town.rfp", 4);
    CVeloraDoc doc;
    OnOpenDocument(doc, town);
    const CNetwork& network = *doc.GetCurrentNetwork();
    // The serial numbers are read back from the saved town, so that the DI-files below name
    // devices that really are in it.
    const std::string serial0 = std::to_string(network.node(0)->serialNumber());
    const std::string serial1 = std::to_string(network.node(1)->serialNumber());
    // One valid line: node 1 has node 0 as its parent and as its neighbour, with the metric 160.
    const std::string goodDI = write("good.csv", serial1 + ";" + serial0 + ";" + serial0 + "/160;\n");
    // The length 10 is needed because the text holds null bytes; without it the string would end
    // after the first 7. The literal is split after \x7f because E is a hex digit and would be
    // read as part of the escape. The line ";;" has separators but names no device.
    const std::string binary = write("ls", std::string("\x7f"
                                                       "ELF\x02\x01\x01\0\0\0",
                                                       10)
                                               + "\n;;\n");
    const std::string table = write("nodes.csv", "name;lat;lon;serial\nA;47,1;8,5;1\n");
    const std::string foreign = write("foreign.csv", "\n99991;99990;99990/128;\n99990;0;\n");
    // The device is known but lists no neighbour, so the file belongs to the network and still
    // gives no link to calibrate from.
    const std::string silent = write("silent.csv", serial0 + ";0;\n");
    const std::string otherTown = resultsOf(writeTown("other.rfp", 5), "other.rfr");
    // Same seed as the town, so the positions agree and only the serial number of node 3, raised
    // by 1000, can give the mismatch away. The other town has a different seed and is caught by
    // the position of node 0 instead.
    const std::string reserialled = resultsOf(
        writeTown("reserialled.rfp", 4,
                  [](CNetwork& n) { n.node(3)->setSerialNumber(n.node(3)->serialNumber() + 1000); }),
        "reserialled.rfr");
    const std::string own = resultsOf(town, "town.rfr");
    const std::string pdf = path("out.pdf");

    // Each message is only a part of the expected error text, so a case can stop before values
    // that are awkward to predict, such as coordinates.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string message;
    } cases[] = {
        {{"compare", town, binary},
         ExitBadInput,
         binary
             + " is not a DI-file: no line has the form \"device;parent;neighbour/metric;...\", "
               "line 1 already not (\"\\x7fELF\\x02\\x01\\x01\\x00\\x00\\x00\")"},
        {{"di", town, table}, ExitBadInput, "line 1 already not (\"name;lat;lon;serial\")"},
        {{"calibrate", town, "/dev/null"}, ExitBadInput, "/dev/null is not a DI-file: it is empty."},
        {{"compare", town, foreign, "--json"},
         ExitBadInput,
         "The DI-file " + foreign + " does not belong to network \"" + network.name()
             + "\": no device of the file has the serial number of a node, the device 99991 of line 2 "
               "already not."},
        {{"report", town, "--di", foreign, "-o", pdf}, ExitBadInput, "does not belong to network"},
        {{"calibrate", town, silent},
         ExitBadInput,
         silent
             + ": The DI-file reports no link between nodes of the network: there is nothing to "
               "calibrate from."},
        {{"report", town, "--results", otherTown, "-o", pdf},
         ExitBadInput,
         otherTown + " holds the results of another network: node 0 \"" + network.node(0)->name()
             + "\" lies at "},
        {{"compare", town, goodDI, "--results", reserialled},
         ExitBadInput,
         reserialled + " holds the results of another network: node 3 \"" + network.node(3)->name()
             + "\" has the serial number " + std::to_string(network.node(3)->serialNumber())},
        {{"compare", town, goodDI, "--results", own, "--row", "99"},
         ExitBadInput,
         own + " holds results 1 to "},
        {{"inspect", "/dev/null"}, ExitBadInput, "/dev/null is neither a project nor a results file"},
        {{"export-kml", table, "-o", "-"}, ExitBadInput, "nodes.csv is neither a project nor a results file"},
    };
    for (const auto& c : cases) {
        // Commands that hasCommand() does not report are skipped, so the table also serves a tool
        // without them.
        if (!hasCommand(c.args[0]))
            continue;
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        EXPECT_EQ(run(c.args), c.status);
        EXPECT_NE(m_Err.str().find(c.message), std::string::npos) << m_Err.str();
    }
    // None of the refused report cases may have left a PDF behind.
    EXPECT_FALSE(std::filesystem::exists(pdf));
    // The counterpart to the refusals: the same DI-file with the town's own results is accepted,
    // so it was the mismatch that was refused above.
    EXPECT_EQ(run({"compare", town, goodDI, "--results", own}), ExitDone) << m_Err.str();
}

TEST_F(MismatchedInputs, ProjectsAreKnownByTheirContentNotTheirName)
{
    const std::string town = writeTown("town.rfp", 4);
    const std::string results = resultsOf(town, "town.rfr");
    // The copies keep the bytes and change only the name: one without an extension, one in
    // capitals, and a results file without its extension.
    std::filesystem::copy_file(town, path("noext_project"));
    std::filesystem::copy_file(town, path("UPPER.RFP"));
    std::filesystem::copy_file(results, path("RESULTS"));
    for (const char* name : {"noext_project", "UPPER.RFP"}) {
        EXPECT_EQ(run({"inspect", path(name)}), ExitDone) << m_Err.str();
        EXPECT_NE(m_Out.str().find(": project, "), std::string::npos) << m_Out.str();
        EXPECT_EQ(run({"simulate", path(name), "-q"}), ExitDone) << m_Err.str();
    }
    EXPECT_EQ(run({"inspect", path("RESULTS")}), ExitDone) << m_Err.str();
    EXPECT_NE(m_Out.str().find(": results, "), std::string::npos) << m_Out.str();
    // Inspect accepts the renamed results file, but simulate needs a project and must say which
    // kind of file it was given.
    EXPECT_EQ(run({"simulate", path("RESULTS")}), ExitBadInput);
    EXPECT_NE(m_Err.str().find("RESULTS is a results file, not a project"), std::string::npos) << m_Err.str();
}
