/*
 * Exercises the binary project format and the open and save operations built on it. A stored
 * project is a length-prefixed version text, a network count and then the networks with their
 * nodes; loading reads them in that order and replaces some values on the way. Several tests
 * search or patch raw bytes, so any change to the order or width of a field moves the offsets they
 * expect. Small helpers build documents, a file in the older layout and a temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "model/archive.h"
#include "model/networkrecord.h"
#include "model/projectfile.h"
#include "model/safefile.h"
#include "model/veloradoc.h"
#include "model/versionheader.h"

namespace fs = std::filesystem;

namespace {

// The document owns the network, and the returned reference lives as long as its map entry. It is
// taken from the result of insert because the local pointer is empty after the move.
CNetwork& addNetwork(CVeloraDoc& doc, const std::string& name, int nodes)
{
    auto network = std::make_unique<CNetwork>();
    network->setName(name);
    CNetwork& raw = *doc.ensureNetworks().insert(name, std::move(network));
    for (int i = 0; i < nodes; ++i) {
        // Each node gets different numbers, so swapped or shared fields would show. They are exact
        // in binary, for example 7.25, 134.5 and 85.75 for i = 1, so a round trip can be compared
        // with plain equality.
        CNetworkNode* node = doc.AddNode(raw, i, 50.0 + i, 8.25 - i, 134.0 + i * 0.5, 86.0 - i * 0.25);
        node->setBuildingType(i % 5);
        node->setAggregation(i == 0);
        node->setMetaValue("155", "M\xFCller,Anna");
        // Already in normal form with its closing ";", so normalising it on loading changes
        // nothing and the bytes can match again.
        node->setMetaValue("156", "Mobile:0171 123;");
    }
    return raw;
}

std::size_t countOf(const std::string& haystack, std::string_view needle)
{
    std::size_t n = 0;
    // The search moves on by one byte per hit, so overlapping matches count too: "aa" occurs twice
    // in "aaa".
    for (std::size_t p = haystack.find(needle); p != std::string::npos; p = haystack.find(needle, p + 1))
        ++n;
    return n;
}

std::string headerBytes()
{
    // 0x18 is 24, the length of the text after it. The header therefore takes 25 bytes, and the
    // network count starts at offset 25.
    return std::string("\x18") + "Velora Version :1.02.0.0";
}

// A version 1.0 project (no header, no metadata) with one network holding one node.
std::string version10File()
{
    CArchiveWriter w;
    // The network count comes first, at byte 0, because this layout has no header.
    w.writeInt32(1);
    // The name is written twice, first as the key in the map and then as the network's own name.
    w.writeString("Alt");
    w.writeString("Alt");
    w.writeString("");
    for (int v : {2, 3, 2400, 0})
        w.writeInt32(v);
    w.writeBool(true);
    w.writeCount(1);
    // The first node brings its class record: the tag 0xFFFF, schema 0, the length 12 and the 12
    // letters of the class name.
    w.writeUInt16(0xFFFF);
    w.writeUInt16(0);
    w.writeUInt16(12);
    w.writeBytes("CNetworkNode");
    w.writeString("Pumpe");
    w.writeInt32(2);
    w.writeBool(true);
    w.writeInt32(4711);
    w.writeString("");
    for (double d : {8.1, 50.2, 133.9, 86.1})
        w.writeDouble(d);
    return w.bytes();
}

struct TempDir {
    fs::path path;
    TempDir()
    {
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer and not
        // a literal.
        std::string templ = (fs::temp_directory_path() / "velora-project-XXXXXX").string();
        path = ::mkdtemp(templ.data());
    }
    // Also runs when a failed ASSERT leaves the test early, so no folder stays behind.
    ~TempDir() { fs::remove_all(path); }
};

} // namespace

TEST(ProjectFile, EmptyDocumentIsHeaderAndZeroCount)
{
    CVeloraDoc doc;
    const std::string bytes = storeProject(doc);
    // The four zero bytes are the 32-bit network count.
    EXPECT_EQ(bytes, headerBytes() + std::string(4, '\0'));
    CVeloraDoc loaded;
    loadProject(loaded, bytes, "e.rfp");
    EXPECT_DOUBLE_EQ(loaded.fileVersion(), 1.02);
    ASSERT_NE(loaded.networks(), nullptr);
    EXPECT_TRUE(loaded.networks()->empty());
    EXPECT_EQ(loaded.GetCurrentNetwork()->name(), "Netzwerk_#1");
}

TEST(ProjectFile, RoundTripKeepsEveryFieldAndBytes)
{
    CVeloraDoc doc;
    addNetwork(doc, "Nord", 2).setCurrent(true);
    // The literal is split because "d" is a hex digit and would otherwise be read as part of the
    // \xFC escape.
    CNetwork& sued = addNetwork(doc,
                                "S\xFC"
                                "d",
                                2);
    sued.setMinAggNodes(2);
    // -1 is how the largest serial number, 4294967295, is held in a signed int, so all 32 bits
    // have to survive.
    sued.node(1)->setSerialNumber(-1);
    // A key outside the six fixed ones, which must be stored and read back as well.
    sued.node(1)->setMetaValue("999", "extra");
    const std::string bytes = storeProject(doc);

    CVeloraDoc loaded;
    loadProject(loaded, bytes, "r.rfp");
    ASSERT_EQ(loaded.networks()->size(), 2);
    for (const auto& [key, network] : *doc.networks()) {
        const CNetwork* back = loaded.networks()->find(key);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->name(), network->name());
        EXPECT_EQ(back->minAggNodes(), network->minAggNodes());
        EXPECT_EQ(back->isCurrent(), network->isCurrent());
        ASSERT_EQ(back->nodeCount(), network->nodeCount());
        for (int i = 0; i < back->nodeCount(); ++i) {
            const CNetworkNode& a = *network->node(i);
            const CNetworkNode& b = *back->node(i);
            EXPECT_EQ(b.name(), a.name());
            EXPECT_EQ(b.buildingType(), a.buildingType());
            EXPECT_EQ(b.aggregation(), a.aggregation());
            EXPECT_EQ(b.serialNumber(), a.serialNumber());
            EXPECT_EQ(b.longitude(), a.longitude());
            EXPECT_EQ(b.latitude(), a.latitude());
            EXPECT_EQ(b.worldX(), a.worldX());
            EXPECT_EQ(b.worldY(), a.worldY());
            EXPECT_EQ(b.metaData(), a.metaData());
            // The back pointer has to lead to the loaded network, not to the one that was stored.
            EXPECT_EQ(b.network(), back);
        }
    }
    EXPECT_EQ(loaded.GetCurrentNetwork()->name(), "Nord");
    // Equal bytes are possible only because both networks keep the default maximum, rate and band,
    // the values that loading sets anyway.
    EXPECT_EQ(storeProject(loaded), bytes);
}

TEST(ProjectFile, ClassRecordOncePerFileThenReferences)
{
    CVeloraDoc doc;
    addNetwork(doc, "A", 2);
    addNetwork(doc, "B", 2);
    addNetwork(doc, "C", 0);
    const std::string bytes = storeProject(doc);
    // The length 6 is passed because the zero bytes would otherwise end the string early. Numbers
    // are little-endian, so 0C 00 is the name length 12. Of the four nodes only the first carries
    // this record; the other three have the tag 0x8001, the high bit plus class number 1.
    const std::string classRecord = std::string("\xFF\xFF\x00\x00\x0C\x00", 6) + "CNetworkNode";
    EXPECT_EQ(countOf(bytes, classRecord), 1u);
    EXPECT_EQ(countOf(bytes, "CNetworkNode"), 1u);
    // The tag sits right before each later node's name ("\x07Node_#k").
    EXPECT_EQ(countOf(bytes, std::string("\x01\x80\x07Node_#", 9)), 3u);
    EXPECT_NE(bytes.find(classRecord + "\x07Node_#0"), std::string::npos);
    // The empty network "C" is the last one: its record ends with the node count 0 and no tag.
    EXPECT_EQ(bytes.substr(bytes.size() - 3), std::string("\x00\x00\x00", 3));
}

TEST(ProjectFile, LoadRulesReplaceMaximumRateAndBand)
{
    CVeloraDoc doc;
    CNetwork& n = addNetwork(doc, "N", 1);
    n.setMinAggNodes(2);
    n.setMaxAggNodes(3);
    n.setDataRate(2400);
    n.setFrequencyBand(0);
    CVeloraDoc loaded;
    // Loading turns the maximum 3 into 1, the rate 2400 into 100 and the band 0 into 1, while the
    // minimum 2 passes through.
    loadProject(loaded, storeProject(doc), "l.rfp");
    const CNetwork* back = loaded.networks()->find("N");
    EXPECT_EQ(back->minAggNodes(), 2);
    EXPECT_EQ(back->maxAggNodes(), 1);
    EXPECT_EQ(back->dataRate(), 100);
    EXPECT_EQ(back->frequencyBand(), 1);
}

TEST(ProjectFile, HeaderlessVersion10FileHasNoMetadata)
{
    const std::string bytes = version10File();
    // Files of 72 bytes or less are taken to have the program's own version, so a shorter sample
    // would never reach the 1.0 path.
    ASSERT_GT(bytes.size(), 72u);
    CVeloraDoc doc;
    loadProject(doc, bytes, "old.rfp");
    EXPECT_DOUBLE_EQ(doc.fileVersion(), 1.0);
    const CNetwork* alt = doc.networks()->find("Alt");
    ASSERT_NE(alt, nullptr);
    ASSERT_EQ(alt->nodeCount(), 1);
    EXPECT_EQ(alt->node(0)->name(), "Pumpe");
    EXPECT_EQ(alt->node(0)->serialNumber(), 4711);
    // Without stored metadata the node must still have the default record with its fixed keys, all
    // empty.
    EXPECT_EQ(alt->node(0)->metaData(), CMetaDataOb());
    EXPECT_EQ(alt->minAggNodes(), 2);
}

TEST(ProjectFile, EmptySlotsInTheNodeListSurviveARoundTrip)
{
    CVeloraDoc doc;
    CNetwork& n = addNetwork(doc, "N", 1);
    // Index 2 in a list of one node leaves index 1 as a null entry. It must be kept on disk, or
    // the last node would move up.
    doc.AddNode(n, 2, 1, 2, 3, 4);
    ASSERT_EQ(n.node(1), nullptr);
    const std::string bytes = storeProject(doc);
    CVeloraDoc loaded;
    loadProject(loaded, bytes, "g.rfp");
    const CNetwork* back = loaded.networks()->find("N");
    ASSERT_EQ(back->nodeCount(), 3);
    EXPECT_EQ(back->node(1), nullptr);
    EXPECT_EQ(storeProject(loaded), bytes);
}

TEST(ProjectFile, VersionNumbersAndProbe)
{
    EXPECT_EQ(GetProgramVersion(), "1.02.0.0");
    EXPECT_EQ(versionHeaderText(), "Velora Version :1.02.0.0");
    EXPECT_DOUBLE_EQ(ParseVersionNumber("1.02.0.0"), 1.02);
    EXPECT_DOUBLE_EQ(ParseVersionNumber("1,5"), 1.5);
    EXPECT_DOUBLE_EQ(ParseVersionNumber(" 2.1 beta"), 2.1);
    EXPECT_EQ(ParseVersionNumber("beta"), 0.0);
    EXPECT_EQ(ParseVersionNumber("inf"), 0.0);
    EXPECT_EQ(ParseVersionNumber(""), 0.0);

    std::string header = "\x18Velora Version :1.01.3.0";
    // 25 header bytes and 60 zeros make 85, enough for the version text to be looked at.
    EXPECT_DOUBLE_EQ(probeFileVersion(header + std::string(60, '\0')), 1.01);
    EXPECT_DOUBLE_EQ(probeFileVersion(header), 1.02); // 72 bytes or less: the program's version
    EXPECT_DOUBLE_EQ(probeFileVersion(std::string(100, 'x')), 1.0);
    // "Version" only counts within the first 70 bytes, and text ends at the first zero byte.
    EXPECT_DOUBLE_EQ(probeFileVersion(std::string(65, 'x') + "Version :9" + std::string(10, 'x')), 1.0);
    EXPECT_DOUBLE_EQ(probeFileVersion(std::string("\0Version :9", 11) + std::string(70, 'x')), 1.0);
}

TEST(ProjectFile, ContactsNormalisation)
{
    const struct {
        const char* stored;
        const char* loaded;
    } cases[] = {
        {"", ""},
        {"Mobile:123;a@b.de", "Email:a@b.de;Mobile:123;"},
        {"0171 123; a@b.de", "Email: a@b.de;Mobile:0171 123;"},
        {" 0171 ; Fax:1:2 ;", "Fax:1:2;Mobile:0171;"},
        {"Mobile:1;", "Mobile:1;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(normaliseContacts(c.stored), c.loaded) << c.stored;
}

TEST(ProjectFile, LyingFilesAreRejectedWithOffsetAndField)
{
    CVeloraDoc doc;
    addNetwork(doc, "N", 2);
    const std::string good = storeProject(doc);
    const std::size_t classAt = good.find("\xFF\xFF\x00\x00\x0C\x00");
    // This is the second node's tag, followed by the length 7 of its name. The cases put 0x8002, a
    // class never defined, 0x0002 and a second 0xFFFF here; each must be refused at the tag
    // itself. The tag 0x8001 is also tried on the first node, where no class is known yet.
    const std::size_t refAt = good.find(std::string("\x01\x80\x07", 3));
    // A small node count takes two bytes just before the first tag. The patch writes 0xFFFF, which
    // announces a 32-bit count, and then 0x7FFFFFFF.
    const std::size_t countAt = classAt - 2;
    // Overwrites bytes without changing the length when the patch fits inside the file, so the
    // offsets found above stay valid.
    auto patched = [&](std::size_t at, std::string_view with) {
        std::string s = good;
        s.replace(at, with.size(), with);
        return s;
    };
    // Offsets name the start of the bad field. The network count is at 25, right after the header;
    // its 4 bytes and the key "N" with its length byte lead to the network name at 25 + 4 + 2 =
    // 31.
    const struct {
        std::string bytes;
        std::size_t offset;
        const char* field;
    } cases[] = {
        {patched(classAt + 2, std::string("\x01\x00", 2)), classAt + 2, "node class schema"},
        {patched(classAt + 6, "CNetworkNodf"), classAt + 6, "node class name"},
        {patched(refAt, std::string("\x02\x80", 2)), refAt, "node tag"},
        {patched(refAt, std::string("\x02\x00", 2)), refAt, "node tag"},
        {patched(refAt, std::string("\xFF\xFF", 2)), refAt, "node tag"},
        {patched(classAt, std::string("\x01\x80", 2)), classAt, "node tag"},
        {patched(countAt, std::string("\xFF\xFF\xFF\xFF\xFF\x7F", 6)), countAt, "node count"},
        {patched(25, std::string("\xFF\xFF\xFF\x7F", 4)), 25, "network count"},
        {good.substr(0, good.size() - 1), good.size() - 1, "metadata entry value"},
        {patched(31, "\xFF\xFF\xFF\xFF\xFF\xFF\x7F"), 31, "network name"},
    };
    for (const auto& c : cases) {
        CVeloraDoc target;
        try {
            loadProject(target, c.bytes, "bad.rfp");
            ADD_FAILURE() << "accepted a file that lies about " << c.field;
        } catch (const ArchiveError& e) {
            EXPECT_EQ(e.field(), c.field) << e.what();
            EXPECT_EQ(e.offset(), c.offset) << e.what();
            // rfind with start position 0 can match only at the beginning, so this tests the
            // prefix of the message.
            EXPECT_EQ(std::string(e.what()).rfind("bad.rfp: byte ", 0), 0u) << e.what();
        }
    }
}

TEST(ProjectFile, OpenTellsTheKindByContentAndEmptiesTheDocumentOnError)
{
    TempDir dir;
    CVeloraDoc source;
    addNetwork(source, "N", 1);
    const std::string bytes = storeProject(source);
    // A results file opens with the same version header, so only what follows can tell the kinds
    // apart: here a text of length 13 that marks an Armadillo binary field.
    CArchiveWriter results;
    writeVersionHeader(results);
    results.writeCount(13);
    results.writeBytes("ARMA_FLD_BIN\n");
    const struct {
        const char* name;
        std::string bytes;
        DocumentFileKind kind;
        int networks;
    } cases[] = {
        {"p.rfp", bytes, DocumentFileKind::Project, 1},
        {"P.RFP", bytes, DocumentFileKind::Project, 1},
        {"noext_project", bytes, DocumentFileKind::Project, 1},
        {"project.rfr", bytes, DocumentFileKind::Project, 1},
        {"RESULTS", results.bytes(), DocumentFileKind::Results, 0},
        {"r.rfp", results.bytes(), DocumentFileKind::Results, 0},
    };
    for (const auto& c : cases) {
        const std::string path = (dir.path / c.name).string();
        writeFileSafely(path, c.bytes);
        CVeloraDoc doc;
        // The old network shows that opening replaces the contents: one network must come from the
        // file, and a results file leaves none.
        addNetwork(doc, "Old", 1);
        EXPECT_EQ(OnOpenDocument(doc, path), c.kind) << c.name;
        EXPECT_EQ(doc.networks()->size(), c.networks) << c.name;
        EXPECT_FALSE(doc.IsModified());
    }
    // Neither kind: never an empty project.
    for (const std::string& neither : {std::string(), std::string("hello\n"), std::string("\x05hello")}) {
        const std::string path = (dir.path / "neither.csv").string();
        writeFileSafely(path, neither);
        EXPECT_EQ(documentFileKindOf(neither), DocumentFileKind::Other) << neither;
        CVeloraDoc doc;
        addNetwork(doc, "Old", 1);
        EXPECT_THROW(OnOpenDocument(doc, path), FileError) << neither;
        EXPECT_TRUE(doc.networks()->empty());
    }
    EXPECT_EQ(documentFileKindOf(headerBytes()), DocumentFileKind::Project); // a project cut short

    const std::string broken = (dir.path / "broken.rfp").string();
    // The header is intact, so the file is recognised as a project and fails only while being
    // read. That gives an ArchiveError, where an unknown kind gives a FileError. Networks read
    // before the break must not stay in the document.
    writeFileSafely(broken, bytes.substr(0, bytes.size() - 5));
    CVeloraDoc doc;
    addNetwork(doc, "Old", 1);
    EXPECT_THROW(OnOpenDocument(doc, broken), ArchiveError);
    EXPECT_TRUE(doc.networks()->empty());
    EXPECT_EQ(doc.cachedCurrentNetwork(), nullptr);
    EXPECT_THROW(OnOpenDocument(doc, (dir.path / "missing.rfp").string()), FileError);
    EXPECT_TRUE(doc.networks()->empty());
}

TEST(ProjectFile, SaveClearsModifiedAndAFailedSaveKeepsTheOldFile)
{
    TempDir dir;
    const std::string path = (dir.path / "plan.rfp").string();
    CVeloraDoc doc;
    addNetwork(doc, "N", 1);
    doc.SetModifiedFlag();
    OnSaveDocument(doc, path);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(readFileBytes(path), storeProject(doc));

    doc.SetModifiedFlag();
    // The folder "no" does not exist, so the save must fail. The modified flag has to stay set,
    // since the changes have not reached the requested file.
    EXPECT_THROW(OnSaveDocument(doc, (dir.path / "no" / "plan.rfp").string()), FileError);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(readFileBytes(path), storeProject(doc));
}

TEST(ProjectFile, SaveNameRules)
{
    // ".v2" does not count as a file extension but ".txt" does, and a dot in a folder name is
    // ignored.
    EXPECT_EQ(projectSaveName("plan"), "plan.rfp");
    EXPECT_EQ(projectSaveName("plan.v2"), "plan.v2.rfp");
    EXPECT_EQ(projectSaveName("plan.txt"), "plan.txt");
    EXPECT_EQ(projectSaveName("/a.b/plan"), "/a.b/plan.rfp");
    // The proposed name ends before the colon. The limit of 256 characters applies before ".rfp"
    // is added, so the longest proposal has 260.
    EXPECT_EQ(proposedProjectName("Netz:1"), "Netz.rfp");
    EXPECT_EQ(proposedProjectName(std::string(300, 'a')), std::string(256, 'a') + ".rfp");

    CVeloraDoc doc;
    addNetwork(doc, "N", 1);
    doc.SetModifiedFlag();
    // Starting a new document drops the networks and clears the flag even though changes were
    // pending.
    OnNewDocument(doc);
    EXPECT_TRUE(doc.networks()->empty());
    EXPECT_FALSE(doc.IsModified());
}
