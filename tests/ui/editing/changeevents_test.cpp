/*
 * Runs editing steps through an undo history and checks what the document tells its observer: one
 * change per step, the matching reverse on undo and the first change again on redo. A table of
 * factories builds the steps, and ChangeLog turns each told change into a line of text that is
 * compared as a whole list, so an extra change fails as surely as a missing one. The log is
 * attached at the end of init, after the nodes and the second network are in place, and so starts
 * empty. Two further tests cover setters given an unchanged value and the modified flag across
 * undo, redo and save.
 */
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "model/fieldchecks.h"
#include "model/projectfile.h"
#include "model/veloradoc.h"
#include "ui/editing/deletenetworkstep.h"
#include "ui/editing/deletenodesstep.h"
#include "ui/editing/edithistory.h"
#include "ui/editing/importnodesstep.h"
#include "ui/editing/metadatastep.h"
#include "ui/editing/movenodestep.h"
#include "ui/editing/networkorder.h"
#include "ui/editing/nodevaluestep.h"
#include "ui/editing/placenodestep.h"
#include "ui/editing/renamenetworkstep.h"
#include "ui/editing/renamenodestep.h"

namespace {

// Every change the document tells, one line each: "<kind> <network> <index>".
struct ChangeLog : CDocumentObserver {
    QStringList lines;
    // Flag changes are kept apart from the lines, because a step also flips the modified flag and
    // would otherwise log a second line.
    QList<bool> modified;
    void documentChanged(const DocumentChange& c) override
    {
        if (c.kind == DocumentChangeKind::Modified) {
            modified.append(c.modified);
            return;
        }
        // Indexed by the numeric value of the kind, so the names must stay in the order of the
        // enumeration. "Modified" is never printed, but it keeps "ContentsDeleted" in its place.
        static const char* const names[] = {
            "NodeAdded",    "NodeRemoved",    "NodeMoved",      "NodeRenamed",     "NodeRenumbered",
            "NodeRetyped",  "NodeFlagged",    "NodeMetadata",   "NetworkSettings", "NetworkRenamed",
            "NetworkAdded", "NetworkRemoved", "CurrentNetwork", "Modified",        "ContentsDeleted"};
        QString line = QLatin1String(names[static_cast<int>(c.kind)]);
        // The name is read when the change is told, so a rename logs the new name: "NetworkRenamed
        // Nord" when done and the old name when undone.
        if (c.network)
            line += QLatin1Char(' ') + QString::fromStdString(c.network->name());
        // A negative index means that no node is concerned, and the line ends with the network, as
        // in "NetworkRemoved Other".
        if (c.index >= 0)
            line += QLatin1Char(' ') + QString::number(c.index);
        lines.append(line);
    }
};

// The networks in the order they were made, as the configuration pane would list them.
struct ListedNetworks : CNetworkOrder {
    std::vector<CNetwork*> listed;
    int networkPosition(const CNetwork& network) const override
    {
        // Networks are matched by address, so two with the same name stay distinct; one that is
        // not listed gives -1.
        for (size_t i = 0; i < listed.size(); ++i)
            if (listed[i] == &network)
                return static_cast<int>(i);
        return -1;
    }
    // No neighbour and no placing: the list keeps its order and entries while a network is deleted
    // and brought back.
    CNetwork* neighbourNetwork(const CNetwork&) const override { return nullptr; }
    void placeNetwork(CNetwork&, int) override {}
};

using MakeStep = std::function<QUndoCommand*(EditTarget, CNetwork&, ListedNetworks&)>;

} // namespace

// Lets the factories travel through the test table as a column. It stands outside the unnamed
// namespace because the macro specialises a Qt template at global scope.
Q_DECLARE_METATYPE(MakeStep)

class ChangeEventsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CVeloraDoc> doc;
    // Built on the document, so it is declared after it and reset before it.
    std::unique_ptr<CEditHistory> history;
    ListedNetworks order;
    ChangeLog log;

    CNetwork& net() { return *doc->GetCurrentNetwork(); }

private slots:
    void init()
    {
        doc = std::make_unique<CVeloraDoc>();
        history = std::make_unique<CEditHistory>(*doc);
        // The nodes go straight into the document, not through steps. They take indices 0 to 2 at
        // latitudes 47.00, 47.01 and 47.02, so a node added by a step gets index 3.
        for (int i = 0; i < 3; ++i)
            doc->AddNode(net(), i, 47.0 + 0.01 * i, 8.0, 133.0, 89.0);
        auto other = std::make_unique<CNetwork>();
        other->setName("Other");
        // Entry 0 is the current network and entry 1 is "Other", which the "delete network" row
        // picks by that position.
        order.listed = {&net(), doc->InsertNetwork(std::move(other))};
        doc->SetModifiedFlag(false);
        doc->addObserver(&log);
    }

    void cleanup()
    {
        // The log outlives the document, as one test object serves all rows; it is detached and
        // emptied here so that the next row starts with no lines.
        doc->removeObserver(&log);
        log = ChangeLog();
        history.reset();
        doc.reset();
    }

    void eachStepTellsOneChangeAndUndoTheReverse_data()
    {
        QTest::addColumn<MakeStep>("make");
        QTest::addColumn<QString>("done");
        QTest::addColumn<QString>("undone");
        const QString n = QStringLiteral("Netzwerk_#1");
        // Qt Test calls this function before init, when no document exists yet. The rows therefore
        // hold factories that receive the document, network and order later, and capture nothing.
        QTest::newRow("place") << MakeStep([](EditTarget t, CNetwork& net, ListedNetworks&) {
            return new CPlaceNodeStep(t, net, 3, {48.0, 9.0, 130.0, 88.0});
        }) << "NodeAdded " + n + " 3"
                               << "NodeRemoved " + n + " 3";
        QTest::newRow("move") << MakeStep([](EditTarget t, CNetwork& net, ListedNetworks&) {
            return new CMoveNodeStep(t, *net.node(1), net, {48.0, 9.0, 130.0, 88.0});
        }) << "NodeMoved " + n + " 1"
                              << "NodeMoved " + n + " 1";
        QTest::newRow("rename node") << MakeStep([](EditTarget t, CNetwork& net, ListedNetworks&) {
            return new CRenameNodeStep(t, *net.node(2), "Pumpe");
        }) << "NodeRenamed " + n + " 2"
                                     << "NodeRenamed " + n + " 2";
        QTest::newRow("serial number") << MakeStep([](EditTarget t, CNetwork& net, ListedNetworks&) {
            return new CNodeValueStep(t, CNodeValueStep::Field::SerialNumber, {net.node(0)}, 77);
        }) << "NodeRenumbered " + n + " 0"
                                       << "NodeRenumbered " + n + " 0";
        QTest::newRow("building type") << MakeStep([](EditTarget t, CNetwork& net, ListedNetworks&) {
            return new CNodeValueStep(t, CNodeValueStep::Field::BuildingType, {net.node(1)}, 4);
        }) << "NodeRetyped " + n + " 1"
                                       << "NodeRetyped " + n + " 1";
        QTest::newRow("aggregation") << MakeStep([](EditTarget t, CNetwork& net, ListedNetworks&) {
            return new CNodeValueStep(t, CNodeValueStep::Field::Aggregation, {net.node(2)}, 1);
        }) << "NodeFlagged " + n + " 2"
                                     << "NodeFlagged " + n + " 2";
        QTest::newRow("metadata") << MakeStep([](EditTarget t, CNetwork& net, ListedNetworks&) {
            CMetaDataOb record;
            record.SetAt(kMetaKeyCustomerId, "K-17");
            return new CMetadataStep(t, *net.node(0), record);
        }) << "NodeMetadata " + n + " 0"
                                  << "NodeMetadata " + n + " 0";
        QTest::newRow("delete node") << MakeStep([](EditTarget t, CNetwork& net, ListedNetworks&) {
            return new CDeleteNodesStep(t, {net.node(1)});
        }) << "NodeRemoved " + n + " 1"
                                     << "NodeAdded " + n + " 1";
        // An imported node is appended behind nodes 0 to 2, so the lines are the same as for
        // placing one.
        QTest::newRow("import") << MakeStep([](EditTarget t, CNetwork& net, ListedNetworks&) {
            std::vector<std::unique_ptr<CNetworkNode>> nodes;
            nodes.push_back(std::make_unique<CNetworkNode>());
            return new CImportNodesStep(t, net, std::move(nodes));
        }) << "NodeAdded " + n + " 3"
                                << "NodeRemoved " + n + " 3";
        QTest::newRow("rename network") << MakeStep([](EditTarget t, CNetwork& net, ListedNetworks&) {
            return new CRenameNetworkStep(t, net, "Nord");
        }) << "NetworkRenamed Nord"
                                        << "NetworkRenamed " + n;
        // Deletes the network that is not current, so net() stays valid throughout the row.
        QTest::newRow("delete network") << MakeStep([](EditTarget t, CNetwork&, ListedNetworks& networks) {
            return new CDeleteNetworkStep(t, networks, *networks.listed[1]);
        }) << "NetworkRemoved Other"
                                        << "NetworkAdded Other";
    }

    void eachStepTellsOneChangeAndUndoTheReverse()
    {
        QFETCH(MakeStep, make);
        QFETCH(QString, done);
        QFETCH(QString, undone);
        // Pushing also carries the step out, so the change is already logged in the next line.
        history->push(make({*doc}, net(), order));
        QCOMPARE(log.lines, QStringList{done});
        history->undo();
        // The log is not cleared in between, so the undo must have added exactly one line to the
        // first.
        QCOMPARE(log.lines, (QStringList{done, undone}));
        history->redo();
        QCOMPARE(log.lines, (QStringList{done, undone, done}));
    }

    void aValueTheNodeHasAlreadyTellsNothing()
    {
        CNetworkNode& node = *net().node(0);
        // The setters return whether anything changed; false has to go along with silence towards
        // the observers.
        QVERIFY(!doc->SetNodeName(node, node.name()));
        QVERIFY(!doc->SetNodeAggregation(node, node.aggregation()));
        QVERIFY(!doc->SetNetworkSettings(net(), networkSettingsOf(net())));
        QVERIFY(log.lines.isEmpty());
        // The counterpart: one differing field is enough for the whole settings record to be
        // applied and told once.
        NetworkSettingsFields settings = networkSettingsOf(net());
        settings.dataRate = 250;
        QVERIFY(doc->SetNetworkSettings(net(), settings));
        QCOMPARE(log.lines, QStringList{"NetworkSettings Netzwerk_#1"});
        QCOMPARE(net().dataRate(), 250);
    }

    // The flag is the history's: set by a step, cleared by undoing back to the saved state or by
    // saving, and each change of it is told once.
    void modifiedFlagFollowsUndoRedoAndSave()
    {
        const auto rename = [&](const char* name) {
            history->push(new CRenameNodeStep({*doc}, *net().node(0), name));
        };
        rename("A");
        QVERIFY(doc->IsModified());
        history->undo();
        QVERIFY(!doc->IsModified());
        history->redo();
        QVERIFY(doc->IsModified());
        QCOMPARE(log.modified, (QList<bool>{true, false, true}));

        QTemporaryDir dir;
        // A real save into a temporary folder, which is removed with its contents when dir goes
        // out of scope.
        OnSaveDocument(*doc, dir.filePath(QStringLiteral("plan.rfp")).toStdString());
        QVERIFY(!doc->IsModified());
        // Saving marks the current position of the stack as the clean one without dropping steps,
        // so the undo below still has something to take back.
        QVERIFY(history->stack().isClean());
        history->undo(); // before the save
        QVERIFY(doc->IsModified());
        history->redo(); // the saved state again
        QVERIFY(!doc->IsModified());
        // Pushed from the saved position, so a single undo leads back to it and clears the flag
        // again.
        rename("B");
        QVERIFY(doc->IsModified());
        history->undo();
        QVERIFY(!doc->IsModified());
        // The first three entries are those checked before the save. Then come the save (false),
        // undo (true), redo (false), rename (true) and undo (false).
        QCOMPARE(log.modified, (QList<bool>{true, false, true, false, true, false, true, false}));
    }
};

QTEST_MAIN(ChangeEventsTest)
#include "changeevents_test.moc"
