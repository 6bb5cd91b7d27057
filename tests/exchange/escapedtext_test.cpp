// Control characters in names and fields: the text formats escape them reversibly, and every
// export imports back to the very text it was given.
#include <gtest/gtest.h>

#include <filesystem>

#include "exchange/csvexport.h"
#include "exchange/escapedtext.h"
#include "exchange/exportscene.h"
#include "exchange/geojsonexport.h"
#include "exchange/kmlexport.h"
#include "exchange/nodeimport.h"
#include "model/codepage.h"
#include "model/metadatafields.h"
#include "model/safefile.h"
#include "model/veloradoc.h"

namespace {

// Model text (Windows-1252): controls of every kind, and backslashes that do and do not look like
// an escape.
const std::string kNames[] = {
    "plain",
    std::string("A\x1b[31m\x07\0", 8),
    "tab\there",
    "two\nlines\r\nand\rreturn",
    "\x01\x01\x01",
    "del\x7f",
    "\x81 undefined in the code page, U+0081",
    "C:\\temp\\xylophone",
    "\\x1b written out",
    "\\x5c\\x5C",
    "\\x41 is an A",
    "ends in \\",
    "\\\x01",
};

} // namespace

TEST(EscapedText, EscapesEveryControlAndGivesTheTextBack)
{
    // The escape names the code point, not its bytes: C2 85 is U+0085 and becomes the single
    // "\x85".
    EXPECT_EQ(escapedText("A\x1b[31m\x07\t\xC2\x85"), "A\\x1b[31m\\x07\\x09\\x85");
    // A backslash is escaped only where the text would otherwise read as the escape of a control.
    // "\x1b" therefore becomes "\x5cx1b", while "\x41", which names a printable letter, stays as
    // it is.
    EXPECT_EQ(escapedText("\\x1b \\x41 \\ \\x"), "\\x5cx1b \\x41 \\ \\x");
    // Hex digits count in either case, and "\x20" stays because a space is never escaped. Decoding
    // is a single pass: "\x5cx01" gives the five characters "\x01", which are not decoded again.
    EXPECT_EQ(unescapedText("\\x1B\\x7f\\x9f\\x20\\x5c\\x5cx01"), "\x1b\x7f\xC2\x9f\\x20\\\\x01");
    for (const std::string& name : kNames) {
        SCOPED_TRACE(name);
        const std::string utf8 = cp1252ToUtf8(name);
        const std::string escaped = escapedText(utf8);
        // The count covers the one-byte controls; the search for C2 81 after it covers U+0081, the
        // one two-byte control among the names.
        EXPECT_EQ(std::count_if(escaped.begin(), escaped.end(),
                                [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }),
                  0);
        EXPECT_EQ(escaped.find("\xC2\x81"), std::string::npos);
        EXPECT_EQ(unescapedText(escaped), utf8);
    }
}

TEST(EscapedText, EveryExportImportsBackToTheSameText)
{
    CVeloraDoc doc;
    CNetwork& network = *doc.GetCurrentNetwork();
    for (const std::string& name : kNames) {
        // The node count serves as index and moves the latitude, so each node has a place of its
        // own.
        CNetworkNode& node =
            *doc.AddNode(network, network.nodeCount(), 47.0 + 0.001 * network.nodeCount(), 8.0, 0, 0);
        node.setName(name);
        // The tab puts a control character into every customer id, even beside the name "plain".
        node.setMetaValue(kMetaKeyCustomerId, "K\t" + name);
    }
    const ExportScene scene = sceneOfNetwork(network);
    const std::filesystem::path dir = std::filesystem::path(VELORA_BINARY_DIR) / "escapedtext-tests";
    std::filesystem::create_directories(dir);
    struct Case {
        const char* file;
        std::string text;
    };
    for (const Case& c : {Case{"nodes.csv", exportNodesCsv(network)},
                          Case{"nodes.geojson", exportGeoJson(scene, GisLayer::Nodes)},
                          Case{"nodes.kml", exportKml(scene)}}) {
        SCOPED_TRACE(c.file);
        const std::string path = (dir / c.file).string();
        // The text goes through a real file, so that readNodeFile has to recognise each format by
        // itself.
        writeFileSafely(path, c.text);
        CNetwork target;
        const NodeImport import = readNodeFile(path, target, {});
        ASSERT_TRUE(import.ok()) << describeProblems(c.file, import.problems, import.rowWord);
        ASSERT_EQ(import.nodes.size(), std::size(kNames));
        // Nodes are compared by position with the Windows-1252 names, so the import must keep
        // their order and undo both the escapes and the conversion to UTF-8.
        for (size_t i = 0; i < import.nodes.size(); ++i) {
            EXPECT_EQ(import.nodes[i]->name(), kNames[i]);
            EXPECT_EQ(import.nodes[i]->metaData().value(kMetaKeyCustomerId), "K\t" + kNames[i]);
        }
    }
}
