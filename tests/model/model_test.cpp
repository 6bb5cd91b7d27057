/*
 * Exercises the in-memory document: how the current network is found or created, how nodes are
 * added, moved and removed, and how networks are renamed. Networks sit in a map under their names,
 * and a flag on the network marks the current one. Edits made through the document also drive its
 * modified flag and the notices to observers, so the tests check these side effects along with the
 * data.
 */
#include <gtest/gtest.h>

#include "model/documentobserver.h"
#include "model/veloradoc.h"

namespace {

// Appends by passing the present node count as the index. The position is fixed because the move
// test repeats these numbers to show that an equal position is no change.
CNetworkNode* place(CVeloraDoc& doc, CNetwork& net)
{
    return doc.AddNode(net, net.nodeCount(), 47.0, 8.0, 133.0, 89.0);
}

} // namespace

TEST(NetworkModel, FirstCurrentNetworkIsCreatedWithDefaults)
{
    CVeloraDoc doc;
    EXPECT_EQ(doc.networks(), nullptr);
    CNetwork* net = doc.GetCurrentNetwork();
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(net->name(), "Netzwerk_#1");
    EXPECT_EQ(net->minAggNodes(), 1);
    EXPECT_EQ(net->maxAggNodes(), 1);
    EXPECT_EQ(net->dataRate(), 100);
    EXPECT_EQ(net->frequencyBand(), 1);
    EXPECT_TRUE(net->isCurrent());
    EXPECT_EQ(doc.networks()->size(), 1);
    EXPECT_EQ(doc.GetCurrentNetwork(), net);
}

TEST(NetworkModel, NonEmptyMapWithoutCurrentNetworkYieldsNone)
{
    CVeloraDoc doc;
    auto other = std::make_unique<CNetwork>();
    other->setName("A");
    doc.ensureNetworks().insert("A", std::move(other));
    // A default network is created only when there is none at all, so callers can get null from a
    // filled map. The null is not remembered: once the flag is set, the next call finds the
    // network.
    EXPECT_EQ(doc.GetCurrentNetwork(), nullptr);
    doc.networks()->find("A")->setCurrent(true);
    EXPECT_EQ(doc.GetCurrentNetwork(), doc.networks()->find("A"));
}

TEST(NetworkModel, NamesAndSerialsOfPlacedNodes)
{
    CVeloraDoc doc;
    CNetwork& net = *doc.GetCurrentNetwork();
    for (int i = 0; i < 3; ++i)
        place(doc, net);
    EXPECT_EQ(net.node(0)->name(), "Node_#0");
    EXPECT_EQ(net.node(2)->name(), "Node_#2");
    EXPECT_EQ(net.node(2)->serialNumber(), 3);
    EXPECT_EQ(net.node(1)->network(), &net);

    doc.RemoveNode(net, 1);
    ASSERT_EQ(net.nodeCount(), 2);
    // Removal closes the gap, so the later node moves from index 2 to 1 but keeps its name.
    EXPECT_EQ(net.node(1)->name(), "Node_#2");
    CNetworkNode* added = doc.AddNode(net, 2, 0, 0, 0, 0);
    // Names 0 and 2 are taken, so the new node gets the free number 1. Serial numbers can repeat:
    // the node at index 1 already has 3, and the search returns the lower of the two indexes.
    EXPECT_EQ(added->name(), "Node_#1");
    EXPECT_EQ(added->serialNumber(), 3);
    EXPECT_EQ(net.FindNodeBySerial(3), 1);
    EXPECT_EQ(net.FindNodeBySerial(99), -1);
    EXPECT_TRUE(doc.IsModified());
}

TEST(NetworkModel, NameUniquenessIgnoresCaseButDefaultNamesCompareExactly)
{
    CVeloraDoc doc;
    CNetwork& net = *doc.GetCurrentNetwork();
    CNetworkNode* first = place(doc, net);
    CNetworkNode* second = place(doc, net);
    EXPECT_FALSE(net.IsNodeNameUnique(second, "node_#0"));
    // A node's own name does not count as a clash, even in different case.
    EXPECT_TRUE(net.IsNodeNameUnique(first, "NODE_#0"));
    // In Latin-1 these bytes are a capital and a small A umlaut, so ignoring case must also cover
    // letters outside ASCII.
    first->setName("\xC4rger");
    EXPECT_FALSE(net.IsNodeNameUnique(second, "\xE4rger"));

    first->setName("node_#0");
    // "node_#0" does not occupy "Node_#0" for the exact comparison, so number 0 is handed out
    // again.
    CNetworkNode* third = place(doc, net);
    EXPECT_EQ(third->name(), "Node_#0");
}

TEST(NetworkModel, MoveNodeChangesOnlyOnRealChange)
{
    CVeloraDoc doc;
    CNetwork& net = *doc.GetCurrentNetwork();
    CNetworkNode* node = place(doc, net);
    // Cleared so that the checks below see only the effect of MoveNode, not that of the setup.
    doc.SetModifiedFlag(false);
    EXPECT_FALSE(doc.MoveNode(*node, net, 47.0, 8.0, 133.0, 89.0));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(doc.MoveNode(*node, net, 47.5, 8.0, 133.0, 89.0));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(node->latitude(), 47.5);
}

TEST(NetworkModel, NetworkRenameIsExactAndMovesTheKey)
{
    CVeloraDoc doc;
    CNetwork& net = *doc.GetCurrentNetwork();
    auto other = std::make_unique<CNetwork>();
    other->setName("Other");
    doc.networks()->insert("Other", std::move(other));
    EXPECT_FALSE(doc.RenameNetwork(net, "Other"));
    EXPECT_EQ(net.name(), "Netzwerk_#1");
    EXPECT_TRUE(doc.RenameNetwork(net, "other"));
    // The same object must now be filed under the new key, since lookups go by key and not by the
    // name inside the network.
    EXPECT_EQ(doc.networks()->find("other"), &net);
    EXPECT_EQ(doc.networks()->find("Netzwerk_#1"), nullptr);
}

TEST(NetworkModel, ObserversHearRemovalBeforeDeletionAndContentsDeletion)
{
    // Reads the node's name inside the callback, which works only while the removed node still
    // exists. The index is the one it had before removal.
    struct Recorder : CDocumentObserver {
        std::vector<std::string> events;
        void documentChanged(const DocumentChange& c) override
        {
            if (c.kind == DocumentChangeKind::NodeAdded)
                events.push_back("add " + std::to_string(c.index));
            else if (c.kind == DocumentChangeKind::NodeRemoved)
                events.push_back("remove " + std::to_string(c.index) + " " + c.node->name());
            else if (c.kind == DocumentChangeKind::ContentsDeleted)
                events.push_back("clear");
        }
    } recorder;
    CVeloraDoc doc;
    // The recorder is declared before the document and therefore destroyed after it, so the
    // registered pointer stays valid for the document's whole life.
    doc.addObserver(&recorder);
    CNetwork& net = *doc.GetCurrentNetwork();
    place(doc, net);
    place(doc, net);
    doc.RemoveNode(net, 0);
    doc.DeleteContents();
    // Emptying the document reports one "clear" and no separate removal for the node still in it.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"add 0", "add 1", "remove 0 Node_#0", "clear"}));
    // A cached pointer left behind would refer to a deleted network.
    EXPECT_EQ(doc.cachedCurrentNetwork(), nullptr);
    EXPECT_TRUE(doc.networks()->empty());
    // After emptying, the next current network is numbered from the now empty map.
    EXPECT_EQ(doc.GetCurrentNetwork()->name(), "Netzwerk_#1");
}
