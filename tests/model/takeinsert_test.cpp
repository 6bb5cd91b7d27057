/*
 * Checks that a node or network taken out of a document can be put back unchanged. Ownership moves
 * out as a unique_ptr and back in, while the tests keep raw pointers to prove it is the same
 * object. A log attached as observer turns the notices it knows into lines, so the order and the
 * indexes announced can be compared as text.
 */
#include <gtest/gtest.h>

#include "model/documentobserver.h"
#include "model/veloradoc.h"

namespace {

// Every notice as one line, in order.
struct NoticeLog : CDocumentObserver {
    std::vector<std::string> lines;
    void documentChanged(const DocumentChange& c) override
    {
        // The text is built only in the branches that call it, so other kinds never read the
        // index.
        const auto at = [&] { return c.network->name() + " " + std::to_string(c.index); };
        if (c.kind == DocumentChangeKind::NodeAdded)
            lines.push_back("added " + at());
        else if (c.kind == DocumentChangeKind::NodeRemoved)
            lines.push_back("removing " + at() + " " + c.node->name());
        else if (c.isNodeField())
            lines.push_back("changed " + at());
        else if (c.kind == DocumentChangeKind::NetworkRemoved)
            lines.push_back("network removing " + c.network->name());
        else if (c.kind == DocumentChangeKind::NetworkAdded)
            lines.push_back("network added " + c.network->name());
    }
};

std::vector<std::string> names(const CNetwork& network)
{
    std::vector<std::string> result;
    // An empty entry keeps its place as "-", so positions in the result equal indexes in the
    // network.
    for (const auto& node : network.nodes())
        result.push_back(node ? node->name() : "-");
    return result;
}

struct TakeInsert : ::testing::Test {
    CVeloraDoc doc;
    NoticeLog log;
    CNetwork* net = nullptr;

    void SetUp() override
    {
        net = doc.GetCurrentNetwork();
        for (int i = 0; i < 3; ++i)
            doc.AddNode(*net, i, 47.0 + i, 8.0, 133.0, 89.0);
        // Added after the three nodes, so their notices do not appear in the log.
        doc.addObserver(&log);
    }
};

} // namespace

TEST_F(TakeInsert, ANodeTakenOutComesBackAtItsIndexUnchanged)
{
    CNetworkNode* middle = net->node(1);
    middle->setMetaValue("154", "K-17");
    std::unique_ptr<CNetworkNode> taken = doc.TakeNode(*net, 1);
    ASSERT_EQ(taken.get(), middle);
    EXPECT_EQ(names(*net), (std::vector<std::string>{"Node_#0", "Node_#2"}));
    EXPECT_TRUE(doc.IsModified());

    // The gap's name is free again, yet the node keeps its own name, serial and record.
    EXPECT_EQ(doc.InsertNode(*net, 1, std::move(taken)), middle);
    EXPECT_EQ(names(*net), (std::vector<std::string>{"Node_#0", "Node_#1", "Node_#2"}));
    // The second node added got serial 2 and latitude 47.0 + 1; a newly numbered node would
    // differ.
    EXPECT_EQ(middle->serialNumber(), 2);
    EXPECT_EQ(middle->latitude(), 48.0);
    EXPECT_EQ(middle->metaData().value("154"), "K-17");
    EXPECT_EQ(middle->network(), net);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"removing Netzwerk_#1 1 Node_#1", "added Netzwerk_#1 1"}));
}

TEST_F(TakeInsert, InsertingFillsAnEmptyEntryOrMovesLaterNodesUp)
{
    auto node = [] { return std::make_unique<CNetworkNode>(); };
    doc.InsertNode(*net, 5, node()); // beyond the end: empty entries up to it
    // Index 5 on three entries leaves 3 and 4 empty. The new node is Node_#3, the first name not
    // in use, not one after its index.
    EXPECT_EQ(names(*net), (std::vector<std::string>{"Node_#0", "Node_#1", "Node_#2", "-", "-", "Node_#3"}));
    doc.InsertNode(*net, 3, node()); // an empty entry takes it
    EXPECT_EQ(names(*net),
              (std::vector<std::string>{"Node_#0", "Node_#1", "Node_#2", "Node_#4", "-", "Node_#3"}));
    doc.InsertNode(*net, 0, node()); // an occupied one: the others move up
    // The insertion shifts the whole list, and the empty entry moves along instead of absorbing
    // the shift.
    EXPECT_EQ(names(*net), (std::vector<std::string>{"Node_#5", "Node_#0", "Node_#1", "Node_#2", "Node_#4",
                                                     "-", "Node_#3"}));
}

TEST_F(TakeInsert, ANetworkTakenOutComesBackUnderItsName)
{
    auto second = std::make_unique<CNetwork>();
    second->setName("B");
    doc.ensureNetworks().insert("B", std::move(second));
    std::unique_ptr<CNetwork> taken = doc.TakeNetwork(*net);
    // net stays valid here because taken now owns the network it points to.
    ASSERT_EQ(taken.get(), net);
    EXPECT_EQ(doc.cachedCurrentNetwork(), nullptr);
    EXPECT_FALSE(net->isCurrent());
    EXPECT_EQ(doc.networks()->find("Netzwerk_#1"), nullptr);

    EXPECT_EQ(doc.InsertNetwork(std::move(taken)), net);
    EXPECT_EQ(doc.networks()->find("Netzwerk_#1"), net);
    EXPECT_EQ(net->nodeCount(), 3);
    EXPECT_EQ(net->node(2)->network(), net);
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"network removing Netzwerk_#1", "network added Netzwerk_#1"}));

    // A name taken meanwhile keeps the project as it is.
    auto clash = std::make_unique<CNetwork>();
    clash->setName("B");
    // A refusal returns null and adds nothing: the two networks left are B and the one just put
    // back.
    EXPECT_EQ(doc.InsertNetwork(std::move(clash)), nullptr);
    EXPECT_EQ(doc.networks()->size(), 2);
}

TEST_F(TakeInsert, AChangedNodeIsAnnouncedAtItsIndex)
{
    doc.SetNodeName(*net->node(2), "Renamed");
    CNetworkNode loose;
    doc.SetNodeName(loose, "Loose"); // in no network: nobody to tell
    EXPECT_EQ(log.lines, std::vector<std::string>{"changed Netzwerk_#1 2"});
}
