/*
 * Drives the networks bar, the metadata views and a stand-alone marker list the way a planner
 * would, and checks that each gesture leaves one step that undoes and redoes exactly. A gesture
 * changes the document through the history, while CMarkerFollower resends the markers to
 * PageMarkers once posted events run. Two helpers do the judging: snapshot turns the project into
 * text for comparing states, and misalignment checks that marker k, tree item k and node k agree.
 * Step counts are taken relative to the placements made in init, which count as saved.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <functional>

#include "map/mapmarkercalls.h"
#include "map/markerfollower.h"
#include "model/veloradoc.h"
#include "strings/localizedstring.h"
#include "ui/configuration/networksbar.h"
#include "ui/configuration/networkstree.h"
#include "ui/editing/edithistory.h"
#include "ui/editing/importnodesstep.h"
#include "ui/metadata/gridview.h"
#include "ui/metadata/metadataview.h"
#include "ui/widgets/prompts.h"

// A planner's gesture on the pane, the page or the history, run by a row of a test table.
using Gesture = std::function<void()>;
// Needed to carry a std::function through the test table and back out with QFETCH.
Q_DECLARE_METATYPE(Gesture)

namespace {

// The planning page's marker list as the page keeps it: the planner's gestures change it, and
// the host's resends replace it.
class PageMarkers : public CMapMarkerCalls {
public:
    struct Marker {
        double lat;
        double lng;
        QString title;
        bool aggregation;
    };
    // The position in the list is the node's index in the current network.
    QList<Marker> markers;

    // A resend replaces the whole list, so markers left over from before a change cannot survive
    // it.
    void showMarkers(const std::vector<const CNetworkNode*>& nodes, bool) override
    {
        markers.clear();
        for (const CNetworkNode* n : nodes)
            markers.append(
                {n->latitude(), n->longitude(), QString::fromStdString(n->name()), n->aggregation()});
    }
    void animateMarker(int) override {}
    void setCenter(double, double) override {}
};

} // namespace

class EditHistoryTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CVeloraDoc> doc;
    std::unique_ptr<CEditHistory> history;
    std::unique_ptr<CNetworksBar> bar;
    std::unique_ptr<CMetaDataView> form;
    std::unique_ptr<CGridView> grid;
    PageMarkers page;
    std::unique_ptr<CMarkerFollower> follower;

    // Looked up anew on each call, since deleting a network or undoing that can change which one
    // is current.
    CNetwork& net() { return *doc->GetCurrentNetwork(); }
    // Finds a child widget by type and object name. It gives null if either does not match, and
    // the callers use the result unchecked.
    template <typename T> T* field(const char* name) { return bar->findChild<T*>(QLatin1String(name)); }

    // The planner's gestures on the page: the page changes its marker and calls the host.
    CNetworkNode* placeOnPage(double lat, double lng)
    {
        // The marker exists before the host hears of it, so its index is the last one: with three
        // markers already there, k is 3. The title stays empty until the markers are resent with
        // the node's name.
        page.markers.append({lat, lng, QString(), false});
        const int k = static_cast<int>(page.markers.size()) - 1;
        // The last two values are made-up world coordinates derived from the position: 47.0 and
        // 8.0 give 16.0 and 94.0.
        return history->PlaceNode(*doc, net(), k, {lat, lng, lng * 2, lat * 2});
    }
    void dragOnPage(int k, double lat, double lng)
    {
        page.markers[k].lat = lat;
        page.markers[k].lng = lng;
        history->MoveNode(*doc, *net().node(k), net(), {lat, lng, lng * 2, lat * 2});
    }
    void deleteOnPage(int k)
    {
        // The node goes first, while k still means the same on both sides. The resend waits for
        // posted events, so marker k is still the deleted node's when it is taken out.
        history->DeleteNode(*doc, net(), k);
        page.markers.removeAt(k);
    }
    void toggleOnPage(int k)
    {
        history->ToggleNodeType(*doc, *net().node(k));
        // The page flips its own flag instead of reading the node's.
        page.markers[k].aggregation = !page.markers[k].aggregation;
    }

    void clickItem(QTreeWidgetItem* item, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        CNetworksTree* tree = bar->tree();
        // The item's rectangle is in viewport coordinates, so an item scrolled out of view could
        // not be hit by the click.
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, mods, tree->visualItemRect(item).center());
    }

    // Selects the nodes of the current network in the tree, the first by a click, the others
    // added with Ctrl.
    void selectNodes(std::initializer_list<int> nodes)
    {
        // The plain first click drops an earlier selection and the Ctrl clicks extend the new one:
        // {0, 2} clicks node 0, then Ctrl-clicks node 2.
        bool firstOne = true;
        for (int k : nodes) {
            clickItem(bar->itemOf(*net().node(k)), firstOne ? Qt::NoModifier : Qt::ControlModifier);
            firstOne = false;
        }
    }

    // Everything an undo must restore, as text: the networks in tree order with their nodes and
    // the current network.
    QString snapshot()
    {
        QString text = QStringLiteral("current %1\n").arg(QString::fromStdString(net().name()));
        // Walks the tree and not the document, so a network that comes back at another place in
        // the tree changes the text.
        for (int i = 0; i < bar->rootItem()->childCount(); ++i) {
            CNetwork* network = CNetworksTree::networkOf(bar->rootItem()->child(i));
            text += QStringLiteral("network %1\n").arg(QString::fromStdString(network->name()));
            for (const auto& node : network->nodes()) {
                // The node's address is part of the text: an undo has to bring back the same
                // object, and an equal copy would not pass.
                text += QStringLiteral("  %1 %2 %3 %4 %5 %6 type %7 agg %8 meta")
                            .arg(quintptr(node.get()))
                            .arg(QString::fromStdString(node->name()))
                            .arg(node->serialNumber())
                            .arg(node->latitude())
                            .arg(node->longitude())
                            .arg(node->worldX())
                            .arg(node->buildingType())
                            .arg(node->aggregation());
                for (const auto& [key, value] : node->metaData().entries())
                    text += QStringLiteral(" %1=%2").arg(QString::fromStdString(key),
                                                         QString::fromStdString(value));
                text += QLatin1Char('\n');
            }
        }
        return text;
    }

    // Marker k and tree item k are node k of the current network; the first mismatch, or nothing.
    QString misalignment()
    {
        QCoreApplication::sendPostedEvents(); // the markers follow once a change is done
        CNetwork& shown = net();
        // Checked first, because the loop below indexes the markers by node.
        if (page.markers.size() != shown.nodeCount())
            return QStringLiteral("%1 markers for %2 nodes").arg(page.markers.size()).arg(shown.nodeCount());
        QTreeWidgetItem* networkItem = bar->itemOf(shown);
        // An empty network may have no item. The loop then does not run, so the null pointer is
        // not used.
        if (shown.nodeCount() > 0 && (!networkItem || networkItem->childCount() != shown.nodeCount()))
            return QStringLiteral("tree items do not match the nodes");
        for (int k = 0; k < shown.nodeCount(); ++k) {
            const CNetworkNode* node = shown.node(k);
            const PageMarkers::Marker& m = page.markers[k];
            // The coordinates are compared exactly, which works because they are copied from the
            // node without any arithmetic.
            if (m.title != QString::fromStdString(node->name()) || m.lat != node->latitude()
                || m.lng != node->longitude() || m.aggregation != node->aggregation())
                return QStringLiteral("marker %1 shows %2, node is %3")
                    .arg(k)
                    .arg(m.title, QString::fromStdString(node->name()));
            // Both the item's identity and its text must match; two swapped items with corrected
            // texts would still be found.
            if (networkItem->child(k) != bar->itemOf(*node) || networkItem->child(k)->text(0) != m.title)
                return QStringLiteral("tree item %1 is not node %1").arg(k);
        }
        return {};
    }

    QString undoEntry() const { return history->undoAction()->text(); }

    // The steps made since the fixture was set up.
    int newSteps() const { return history->stack().count() - m_nFixtureSteps; }
    // Size of the stack when the saved state was set up. Tests that add to the fixture take it
    // again, or newSteps would count their preparations.
    int m_nFixtureSteps = 0;

private slots:
    void initTestCase()
    {
        // The expected undo texts are English, so the language must be loaded before any test
        // builds its actions.
        QVERIFY(SetLanguage("eng").loaded);
        prompts::setQuiet(true);
    }

    void init()
    {
        doc = std::make_unique<CVeloraDoc>();
        history = std::make_unique<CEditHistory>(*doc);
        // The follower is given a function and not a network pointer, because the current network
        // can be deleted or replaced during a test.
        follower =
            std::make_unique<CMarkerFollower>(*doc, page, [this] { return doc->existingCurrentNetwork(); });
        bar = std::make_unique<CNetworksBar>(*doc);
        form = std::make_unique<CMetaDataView>(*doc);
        grid = std::make_unique<CGridView>(*doc);
        bar->setMapCalls(&page);
        bar->setEditHistory(history.get());
        form->setEditHistory(history.get());
        grid->setEditHistory(history.get());
        bar->setMetadataViews(form.get(), grid.get());
        bar->OnInitialUpdate();
        bar->resize(300, 600);
        bar->show();
        // The gestures are real clicks and key presses at widget positions, so the window must
        // have its size and be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(bar.get()));
        // placeOnPage takes the node index from the length of this list, so it must be empty
        // before the first placement.
        page.markers.clear();
        placeOnPage(47.0, 8.0);
        placeOnPage(47.1, 8.1);
        placeOnPage(47.2, 8.2);
        doc->SetModifiedFlag(false); // saved: the fixture's steps stay behind the saved state
        m_nFixtureSteps = history->stack().count();
    }

    void cleanup()
    {
        // Each object goes before those it was given: the follower and the bar first, then the two
        // views, the history and last the document.
        follower.reset();
        bar.reset();
        form.reset();
        grid.reset();
        history.reset();
        doc.reset();
    }

    void everyKindOfEditUndoesAndRedoesExactly_data()
    {
        QTest::addColumn<Gesture>("gesture");
        QTest::addColumn<bool>("secondNetwork");
        QTest::addColumn<QString>("undoText");
        // The gestures capture only the test object. The table is filled before init runs, so the
        // widgets and nodes have to be looked up when a gesture is played.
        const auto row = [](const char* name, const char* undoText, const Gesture& gesture,
                            bool secondNetwork = false) {
            QTest::newRow(name) << gesture << secondNetwork << QString::fromLatin1(undoText);
        };
        row("place marker", "&Undo Place Node_#3", [this] { placeOnPage(47.3, 8.3); });
        row("drag marker", "&Undo Move Node_#1", [this] { dragOnPage(1, 47.15, 8.05); });
        row("delete on map", "&Undo Delete Node_#1", [this] { deleteOnPage(1); });
        row("delete in tree", "&Undo Delete Node_#0", [this] {
            selectNodes({0});
            // The question comes up while the key press is being handled, so the answer has to be
            // set beforehand.
            prompts::setNextAnswer(QMessageBox::Yes);
            QTest::keyClick(bar->tree(), Qt::Key_Delete);
        });
        row("rename node", "&Undo Rename Node_#1", [this] {
            selectNodes({1});
            QLineEdit* name = field<QLineEdit>("nodeName");
            name->setFocus();
            name->setText(QStringLiteral("Pump"));
            QTest::keyClick(name, Qt::Key_Return);
        });
        row("rename network", "&Undo Rename Netzwerk_#1", [this] {
            QLineEdit* name = field<QLineEdit>("networkName");
            name->setFocus();
            name->selectAll();
            QTest::keyClicks(name, "Main"); // four renames, one step
        });
        row("serial number", "&Undo Serial number of Node_#2", [this] {
            selectNodes({2});
            QLineEdit* serial = field<QLineEdit>("serialNumber");
            serial->setFocus();
            serial->selectAll();
            // Three key presses change the number three times, yet they must merge into one step.
            QTest::keyClicks(serial, "770");
        });
        row("building type", "&Undo Building type of 2 nodes", [this] {
            selectNodes({0, 2});
            auto* types = field<QComboBox>("buildingType");
            types->setCurrentIndex(3);
            // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the
            // signal is sent by hand.
            emit types->activated(3);
        });
        row("aggregation flag", "&Undo Node type of 2 nodes", [this] {
            selectNodes({0, 2});
            auto* box = field<QCheckBox>("aggregation");
            // Clicks near the left edge, where the box is drawn, as the widget may be wider than
            // its box and label.
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
            // The test has set node 0's flag beforehand, so the click must clear it.
            QVERIFY(!net().node(0)->aggregation());
        });
        row("toggle on map", "&Undo Node type of Node_#1", [this] { toggleOnPage(1); });
        row("metadata form", "&Undo Metadata of Node_#0", [this] {
            selectNodes({0});
            QTest::keyClicks(form->findChild<QLineEdit*>("customerId"), "K-1");
            QTest::mouseClick(form->findChild<QPushButton*>("ok"), Qt::LeftButton);
        });
        row("metadata grid", "&Undo Metadata of Node_#1", [this] {
            grid->ShowNetwork(&net());
            // Setting the item's text stands for finishing an edit in that cell; row 1 belongs to
            // node 1.
            grid->table()->item(1, 1)->setText(QStringLiteral("K-2"));
        });
        // With a second network after the first, the first may go.
        row(
            "delete network", "&Undo Delete Netzwerk_#1",
            [this] {
                // No node is selected here: the test has clicked the network's own item, so the
                // Delete key is meant for the network.
                prompts::setNextAnswer(QMessageBox::Yes);
                QTest::keyClick(bar->tree(), Qt::Key_Delete);
            },
            true);
        // Same key and answer as for deleting a network, but the only network stays in the project
        // and one step deletes its three nodes.
        row("empty last network", "&Undo Delete 3 nodes", [this] {
            prompts::setNextAnswer(QMessageBox::Yes);
            QTest::keyClick(bar->tree(), Qt::Key_Delete);
        });
        row("import", "&Undo Import of 2 nodes", [this] {
            std::vector<std::unique_ptr<CNetworkNode>> nodes;
            for (double lat : {48.0, 48.1}) {
                nodes.push_back(std::make_unique<CNetworkNode>());
                nodes.back()->setLatitude(lat);
            }
            // Bypasses the page altogether, so the two new markers can only come from the
            // follower's resend.
            history->push(new CImportNodesStep(history->target(), net(), std::move(nodes)));
        });
    }

    void everyKindOfEditUndoesAndRedoesExactly()
    {
        QFETCH(Gesture, gesture);
        QFETCH(bool, secondNetwork);
        QFETCH(QString, undoText);
        // Remembered before a second network is added, so that the click below picks the first in
        // either case.
        CNetwork* first = &net();
        if (secondNetwork) {
            auto other = std::make_unique<CNetwork>();
            other->setName("B");
            placeOnPage(0, 0);           // stays with the first network
            doc->SetModifiedFlag(false); // saved
            m_nFixtureSteps = history->stack().count();
            // Put into the project directly and not by a step, so the step count stays as just
            // taken; the tree has to be told by hand.
            bar->AddNetworkItem(*doc->ensureNetworks().insert("B", std::move(other)));
        }
        clickItem(bar->itemOf(*first));
        // Set on the node itself, which makes no step and informs nobody, hence the marker is
        // changed by hand too. It gives the undo a set flag to restore.
        net().node(0)->setAggregation(true);
        page.markers[0].aggregation = true;
        const QString before = snapshot();
        QCOMPARE(misalignment(), QString());

        gesture();
        // A failed check inside the gesture only leaves the gesture, so the test has to stop here
        // by itself.
        if (QTest::currentTestFailed())
            return;
        // One gesture is one step, however many nodes or key presses it took.
        QCOMPARE(newSteps(), 1);
        QCOMPARE(undoEntry(), undoText);
        QVERIFY(doc->IsModified());
        const QString after = snapshot();
        // Without this, a gesture that did nothing would pass the comparisons after undo and redo.
        QVERIFY(after != before);
        QCOMPARE(misalignment(), QString());

        history->undoAction()->trigger();
        QCOMPARE(snapshot(), before);
        QCOMPARE(misalignment(), QString());
        QVERIFY(!doc->IsModified());
        history->redoAction()->trigger();
        QCOMPARE(snapshot(), after);
        QCOMPARE(misalignment(), QString());
        // A second undo after the redo shows that the step can be run back and forth and does not
        // use up what it keeps.
        history->undoAction()->trigger();
        QCOMPARE(snapshot(), before);
    }

    void refusedEditsLeaveNoStep()
    {
        clickItem(bar->itemOf(*net().node(1)));
        QLineEdit* name = field<QLineEdit>("nodeName");
        name->setFocus();
        // Differs from the name of node 0 only in case, and that is enough for a refusal.
        name->setText(QStringLiteral("node_#0"));
        QTest::keyClick(name, Qt::Key_Return);
        QLineEdit* serial = field<QLineEdit>("serialNumber");
        serial->setFocus();
        serial->selectAll();
        // A letter is no serial number, so typing it must change nothing either.
        QTest::keyClicks(serial, "x");
        QCOMPARE(net().node(1)->name(), std::string("Node_#1"));
        QCOMPARE(newSteps(), 0);
        QVERIFY(!doc->IsModified());
        QVERIFY(history->stack().isClean()); // still the saved state
    }

    void mixedDeletionsAndPlacementsStayAligned()
    {
        // Starting from three nodes, the count goes 2, 3, 2, 3, 3, 2, 3. Deletions at the front,
        // middle and end shift the indices that later steps rely on.
        const std::vector<std::function<void()>> steps{
            [&] { deleteOnPage(1); },
            [&] { placeOnPage(47.5, 8.5); },
            [&] {
                clickItem(bar->itemOf(*net().node(0)));
                prompts::setNextAnswer(QMessageBox::Yes);
                QTest::keyClick(bar->tree(), Qt::Key_Delete);
            },
            [&] { placeOnPage(47.6, 8.6); },
            [&] { dragOnPage(0, 46.0, 7.0); },
            [&] { deleteOnPage(net().nodeCount() - 1); },
            [&] { placeOnPage(47.7, 8.7); },
        };
        // states[0] is the start and states[i] the project after i steps, which makes eight
        // entries for seven steps.
        QStringList states{snapshot()};
        for (const auto& step : steps) {
            step();
            QCOMPARE(misalignment(), QString());
            states << snapshot();
        }
        QCOMPARE(newSteps(), static_cast<int>(steps.size()));
        // The last entry is the present state, so the first undo is compared with the one before
        // it, index 6. The index is signed, as the loop ends by going below 0.
        for (qsizetype i = states.size() - 2; i >= 0; --i) {
            history->undo();
            QCOMPARE(misalignment(), QString());
            QCOMPARE(snapshot(), states[i]);
        }
        for (qsizetype i = 1; i < states.size(); ++i) {
            history->redo();
            QCOMPARE(misalignment(), QString());
            QCOMPARE(snapshot(), states[i]);
        }
    }

    void modifiedFlagFollowsTheSavedState()
    {
        dragOnPage(0, 46.0, 7.0);
        QVERIFY(doc->IsModified());
        doc->SetModifiedFlag(false); // saved: the history is kept, and this is the saved state
        QCOMPARE(newSteps(), 1);
        QVERIFY(history->stack().isClean());
        history->undo();
        QVERIFY(doc->IsModified()); // before the save
        history->redo();
        QVERIFY(!doc->IsModified());
        dragOnPage(1, 46.1, 7.1);
        // Two steps past the saved state: the first undo must leave the flag set and only the
        // second may clear it.
        toggleOnPage(1);
        QVERIFY(doc->IsModified());
        history->undo();
        QVERIFY(doc->IsModified());
        history->undo();
        QVERIFY(!doc->IsModified()); // back at the saved state
        history->redo();
        QVERIFY(doc->IsModified());
        history->undo();
        QVERIFY(!doc->IsModified());
        QCOMPARE(newSteps(), 3); // undoing to the saved state keeps the steps

        // A new project, an opened one or brought-in results start afresh.
        history->redo();
        doc->DeleteContents();
        QCOMPARE(history->stack().count(), 0);
        QVERIFY(!doc->IsModified());
        QVERIFY(!history->undoAction()->isEnabled());

        // So does a network taken out of the project by other means (results brought in).
        placeOnPage(47.0, 8.0);
        // The stack is counted directly, because the fixture's steps went with the old contents;
        // newSteps would give 1 - 3 = -2 here.
        QCOMPARE(history->stack().count(), 1);
        doc->RemoveNetwork(net());
        QCOMPARE(history->stack().count(), 0);
    }

    void entriesNameTheStepAndWaitForTheRun()
    {
        // The fixture's placements were saved, and stay undoable.
        QCOMPARE(undoEntry(), QStringLiteral("&Undo Place Node_#2"));
        dragOnPage(2, 46.0, 7.0);
        QCOMPARE(undoEntry(), QStringLiteral("&Undo Move Node_#2"));
        QVERIFY(history->undoAction()->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Z"))));
        // The redo shortcuts are compared as a whole list, so their order counts; for undo it is
        // enough that Ctrl+Z is among them.
        QCOMPARE(history->redoAction()->shortcuts(),
                 (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Y")),
                                      QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}));
        history->setBlocked(true);
        QVERIFY(!history->undoAction()->isEnabled());
        // Triggering a disabled action does nothing, so the node keeps the dragged latitude of
        // 46.0.
        history->undoAction()->trigger();
        QCOMPARE(net().node(2)->latitude(), 46.0);
        history->setBlocked(false);
        history->undoAction()->trigger();
        // The latitude that init gave to node 2.
        QCOMPARE(net().node(2)->latitude(), 47.2);
        QCOMPARE(history->redoAction()->text(), QStringLiteral("&Redo Move Node_#2"));

        QVERIFY(SetLanguage("deu").loaded);
        // The actions take up the new language only when relabelled. Just the word in front
        // changes; the step's own text stays as it was.
        history->relabel();
        QCOMPARE(history->redoAction()->text(), QStringLiteral("&Wiederholen: Move Node_#2"));
        QCOMPARE(undoEntry(), QStringLiteral("&Rückgängig: Place Node_#2"));
        // The language is shared by the whole program and set only once in initTestCase, so it
        // must be put back for any test that follows.
        QVERIFY(SetLanguage("eng").loaded);
    }
};

QTEST_MAIN(EditHistoryTest)
#include "edithistory_test.moc"
