/*
 * Operates the networks bar with real mouse clicks and key presses and checks three things after
 * each step: the document, the tree and input fields, and the calls that reach the map. The map is
 * a recorder that turns each call into a line of text. Some calls come from a marker follower that
 * reacts to document changes later, through posted events, so tests deliver those events before
 * they compare. The usual pattern is to flush with recorded(), clear the list, perform one step
 * and compare the new lines.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "map/mapmarkercalls.h"
#include "map/markerfollower.h"
#include "model/veloradoc.h"
#include "strings/localizedstring.h"
#include "strings/xmldbase.h"
#include "ui/app/uitext.h"
#include "ui/configuration/networksbar.h"
#include "ui/configuration/networkstree.h"
#include "ui/widgets/balloontip.h"
#include "ui/widgets/prompts.h"

namespace {

// Records every page call the pane and the planning map's follower make, one line per call.
class RecordingMap : public CMapMarkerCalls {
public:
    QStringList calls;
    // The calls so far, once the changes under way have reached the map.
    QStringList recorded()
    {
        QCoreApplication::sendPostedEvents();
        return calls;
    }
    void showMarkers(const std::vector<const CNetworkNode*>& nodes, bool fit) override
    {
        calls << QStringLiteral("showMarkers %1 %2").arg(nodes.size()).arg(fit);
    }
    void animateMarker(int i) override { calls << QStringLiteral("animateMarker %1").arg(i); }
    void setCenter(double lat, double lng) override
    {
        calls << QStringLiteral("setCenter %1 %2").arg(lat).arg(lng);
    }
};

} // namespace

// Bar and follower both get the one recorder, so their calls end up in a single list in the order
// they were made. The recorder is a plain member and survives from test to test; init empties it.
class NetworksBarTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CVeloraDoc> doc;
    std::unique_ptr<CNetworksBar> bar;
    RecordingMap map;
    std::unique_ptr<CMarkerFollower> follower;

    // Finds an input by object name and type; a wrong name or a wrong type gives null, which the
    // callers do not expect.
    template <typename T> T* field(const char* name) { return bar->findChild<T*>(QLatin1String(name)); }

    // Appends a node to the current network, using the node count as the index. The first call in
    // a test thus makes index 0, named Node_#0.
    CNetworkNode* place(double lat, double lng)
    {
        CNetwork* net = doc->GetCurrentNetwork();
        return doc->AddNode(*net, net->nodeCount(), lat, lng, 0.0, 0.0);
    }

    // Scrolls first because the click goes to a viewport position, and an item outside the visible
    // area could not be hit. The modifiers allow a second node to be added to the selection with
    // Ctrl.
    void clickItem(QTreeWidgetItem* item, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        CNetworksTree* tree = bar->tree();
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, mods, tree->visualItemRect(item).center());
    }

private slots:
    void initTestCase() { QVERIFY(SetLanguage("eng").loaded); }

    // The window has to be exposed before any test runs, since clicks and keyboard focus depend on
    // a shown widget. Calls made while starting up are dropped at the end.
    void init()
    {
        doc = std::make_unique<CVeloraDoc>();
        bar = std::make_unique<CNetworksBar>(*doc);
        bar->setMapCalls(&map);
        // The follower asks for the current network each time through the lambda, so it keeps up
        // when a test switches networks.
        follower =
            std::make_unique<CMarkerFollower>(*doc, map, [this] { return doc->existingCurrentNetwork(); });
        bar->OnInitialUpdate();
        bar->resize(300, 600);
        bar->show();
        QVERIFY(QTest::qWaitForWindowExposed(bar.get()));
        map.calls.clear();
    }

    // The follower goes first because it refers to the document, then the bar, then the document
    // itself.
    void cleanup()
    {
        follower.reset();
        bar.reset();
        doc.reset();
    }

    // Starts from a tree with only the root and ends with two networks, checking which selections
    // redraw the markers.
    void newProjectShowsRootThenFirstMarkerAddsItems()
    {
        QCOMPARE(bar->tree()->totalItemCount(), 1);
        QCOMPARE(bar->rootItem()->text(0), uiText(IDS_NETWORKS));
        map.recorded();
        CNetworkNode* node = place(47.0, 8.0);
        // One marker adds two items, the network and the node, so the count goes from 1 to 3.
        QCOMPARE(bar->tree()->totalItemCount(), 3);
        QCOMPARE(bar->itemOf(*node)->text(0), QStringLiteral("Node_#0"));
        QCOMPARE(bar->itemOf(*node)->parent()->text(0), QStringLiteral("Netzwerk_#1"));
        QVERIFY(doc->IsModified());

        // A network without nodes clears the markers and does not move the map.
        auto empty = std::make_unique<CNetwork>();
        empty->setName("Empty");
        CNetwork* other = doc->ensureNetworks().insert("Empty", std::move(empty));
        bar->AddNetworkItem(*other);
        map.recorded();
        map.calls.clear();
        clickItem(bar->itemOf(*other));
        QCOMPARE(doc->GetCurrentNetwork(), other);
        QCOMPARE(map.recorded(), (QStringList{"showMarkers 0 1"}));
        QCOMPARE(field<QLabel>("title")->text(), QStringLiteral("Empty"));

        map.calls.clear();
        clickItem(bar->itemOf(*doc->networks()->find("Netzwerk_#1")));
        QCOMPARE(map.recorded(), (QStringList{"showMarkers 1 1"}));
        // Selecting the network on display again leaves the markers alone.
        map.calls.clear();
        clickItem(bar->itemOf(*doc->networks()->find("Netzwerk_#1")));
        QCOMPARE(map.recorded(), QStringList());
        clickItem(bar->itemOf(*node));
        QCOMPARE(map.calls.last(), QStringLiteral("animateMarker 0"));
    }

    // The name is checked and applied at each key. N, Ne and Net are accepted in turn, and the 2
    // that would complete the existing Net2 is taken back.
    void networkNameKeystrokeThatCompletesAnotherNameIsRefused()
    {
        CNetwork* first = doc->GetCurrentNetwork();
        auto second = std::make_unique<CNetwork>();
        second->setName("Net2");
        bar->AddNetworkItem(*doc->ensureNetworks().insert("Net2", std::move(second)));
        bar->SelectNetworkItem(*first);

        QLineEdit* name = field<QLineEdit>("networkName");
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, "Net2");
        QCOMPARE(name->text(), QStringLiteral("Net"));
        QCOMPARE(first->name(), std::string("Net"));
        QCOMPARE(bar->itemOf(*first)->text(0), QStringLiteral("Net"));
        QCOMPARE(field<QLabel>("title")->text(), QStringLiteral("Net"));
        QVERIFY(bar->balloon()->isVisible());
        QCOMPARE(bar->balloon()->title(), uiText(IDS_INPUTERROR));
        QCOMPARE(bar->balloon()->text(), uiText(IDS_NETWORLUNIQUE));
        // The collection must find the network under its new name too, not only the object and the
        // labels.
        QVERIFY(doc->networks()->find("Net"));
    }

    // Node names are checked on Return, not per key. A refused name puts the old one back in the
    // field.
    void nodeNameUniqueWithoutRegardToCase()
    {
        place(1, 1);
        CNetworkNode* second = place(2, 2);
        clickItem(bar->itemOf(*second));
        QLineEdit* name = field<QLineEdit>("nodeName");
        name->setFocus();
        name->setText(QStringLiteral("node_#0"));
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(second->name(), std::string("Node_#1"));
        QCOMPARE(name->text(), QStringLiteral("Node_#1"));
        QCOMPARE(bar->balloon()->title(), QStringLiteral("Data Error"));
        QCOMPARE(bar->balloon()->text(), QStringLiteral("Node name must be unique"));

        map.recorded();
        map.calls.clear();
        // Differs from the node's own name only in case. It has to pass, so the comparison must
        // leave out the node being renamed.
        name->setText(QStringLiteral("NODE_#1"));
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(second->name(), std::string("NODE_#1"));
        QCOMPARE(bar->itemOf(*second)->text(0), QStringLiteral("NODE_#1"));
        QCOMPARE(map.recorded(), QStringList{"showMarkers 2 0"}); // the markers with the new title
    }

    // The serial number is stored while typing, without Return, and a refused key leaves the
    // digits before it in place.
    void serialNumberChecks()
    {
        CNetworkNode* node = place(1, 1);
        clickItem(bar->itemOf(*node));
        QLineEdit* serial = field<QLineEdit>("serialNumber");
        serial->setFocus();
        serial->selectAll();
        QTest::keyClicks(serial, "12a");
        QCOMPARE(serial->text(), QStringLiteral("12"));
        QCOMPARE(node->serialNumber(), 12);
        QCOMPARE(bar->balloon()->title(), uiText(IDS_INVALIDCHAR));
        QCOMPARE(bar->balloon()->text(), uiText(IDS_NUMBERSONLY));

        serial->selectAll();
        // 4294967296 is one more than an unsigned 32-bit number can hold. Its first nine digits
        // are accepted and the last is refused, leaving 429496729.
        QTest::keyClicks(serial, "4294967296");
        QCOMPARE(bar->balloon()->title(), uiText(IDS_INPUTERROR));
        QString range = uiText(IDS_ERRORMINMAX);
        // The first replacement is finished before the second search starts, so the two
        // placeholders are filled in order, minimum and then maximum.
        range.replace(range.indexOf("%lld"), 4, "0").replace(range.indexOf("%lld"), 4, "4294967295");
        QCOMPARE(bar->balloon()->text(), range);
        QCOMPARE(serial->text(), QStringLiteral("429496729"));

        QTest::keyClick(serial, Qt::Key_Backspace);
        // Backspace leaves 42949672, and 95 makes it 4294967295, the largest value allowed. The
        // node keeps it in a signed number, where the same bits read as -1.
        QTest::keyClicks(serial, "95");
        QCOMPARE(node->serialNumber(), -1);
        // Leaving the node and coming back refills the field from the stored -1, which must show
        // as the unsigned value again.
        clickItem(bar->rootItem());
        clickItem(bar->itemOf(*node));
        QCOMPARE(serial->text(), QStringLiteral("4294967295"));
    }

    // Two nodes with different aggregation flags make the box indeterminate. Clicking leads
    // through cleared and checked back to indeterminate, and each state is written to both nodes.
    void indeterminateBoxWithTwoNodesCyclesClearedCheckedIndeterminate()
    {
        CNetworkNode* a = place(1, 1);
        CNetworkNode* b = place(2, 2);
        a->setAggregation(true);
        clickItem(bar->itemOf(*a));
        clickItem(bar->itemOf(*b), Qt::ControlModifier);
        auto* box = field<QCheckBox>("aggregation");
        QCOMPARE(box->checkState(), Qt::PartiallyChecked);
        QCOMPARE(field<QComboBox>("buildingType")->currentIndex(), CNetworksBar::kEmptyBuildingType);
        QVERIFY(!field<QLineEdit>("nodeName")->isEnabled());

        map.recorded();
        map.calls.clear();
        // Clicks near the left edge, where the box itself is drawn, rather than in the middle of a
        // possibly much wider widget.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        QCOMPARE(box->checkState(), Qt::Unchecked);
        QVERIFY(!a->aggregation() && !b->aggregation());
        QCOMPARE(map.recorded(), QStringList{"showMarkers 2 0"});
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        QCOMPARE(box->checkState(), Qt::Checked);
        QVERIFY(a->aggregation() && b->aggregation());
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        QCOMPARE(box->checkState(), Qt::PartiallyChecked);
        // Indeterminate writes false to both; the first node does not get back the true it had at
        // the start.
        QVERIFY(!a->aggregation() && !b->aggregation());

        // The building type reaches both nodes; the empty entry writes nothing.
        auto* types = field<QComboBox>("buildingType");
        types->setCurrentIndex(4);
        // Setting the index from code does not emit activated, which Qt keeps for choices by the
        // user, so the test emits it.
        emit types->activated(4);
        QCOMPARE(a->buildingType(), 4);
        QCOMPARE(b->buildingType(), 4);
        types->setCurrentIndex(CNetworksBar::kEmptyBuildingType);
        emit types->activated(CNetworksBar::kEmptyBuildingType);
        QCOMPARE(a->buildingType(), 4);
    }

    // Refilling the list in another language must not lose the chosen entry, here index 2.
    void languageSwitchRelabelsAndKeepsTheBuildingType()
    {
        CNetworkNode* node = place(1, 1);
        node->setBuildingType(2);
        clickItem(bar->itemOf(*node));
        auto* types = field<QComboBox>("buildingType");
        QCOMPARE(types->currentIndex(), 2);
        QVERIFY(SetLanguage("deu").loaded);
        bar->ApplyLanguage();
        const QString german = uiText(IDS_WALL_HIGH);
        // English returns before the checks because the language is global and other tests need
        // it. The bar is not relabelled again, so its entries must still be the German ones.
        QVERIFY(SetLanguage("eng").loaded);
        QCOMPARE(types->count(), 6);
        QCOMPARE(types->currentIndex(), 2);
        QCOMPARE(types->itemText(2), german);
        QVERIFY(german != uiText(IDS_WALL_HIGH));
        QCOMPARE(types->itemText(CNetworksBar::kEmptyBuildingType), QString());
    }

    // Goes through the cases of the delete key: a lone empty network, a node with the answer No
    // and then Yes, and a lone network with nodes.
    void deleteRules()
    {
        CNetwork* net = doc->GetCurrentNetwork();
        bar->AddNetworkItem(*net);
        // Root and one network: neither the key nor the menu acts.
        clickItem(bar->itemOf(*net));
        QTest::keyClick(bar->tree(), Qt::Key_Delete);
        QCOMPARE(doc->networks()->size(), 1);

        place(1, 1);
        CNetworkNode* middle = place(2, 2);
        place(3, 3);
        clickItem(bar->itemOf(*middle));
        map.recorded();
        map.calls.clear();
        // The planner is asked first, as on the map; No keeps the node.
        prompts::clearShownTexts();
        prompts::setNextAnswer(QMessageBox::No);
        QTest::keyClick(bar->tree(), Qt::Key_Delete);
        QCOMPARE(net->nodeCount(), 3);
        QCOMPARE(prompts::shownTexts(), QStringList{QStringLiteral("Do you really want to delete Node_#1?")});
        prompts::setNextAnswer(QMessageBox::Yes);
        QTest::keyClick(bar->tree(), Qt::Key_Delete);
        QCOMPARE(net->nodeCount(), 2);
        // The list was cleared before the No, so a single line also proves that the refused
        // deletion did not touch the map.
        QCOMPARE(map.recorded(), (QStringList{"showMarkers 2 0"}));
        // The last node moves down from index 2 to 1 and keeps its name; names are not renumbered.
        QCOMPARE(net->node(1)->name(), std::string("Node_#2"));

        // The only network stays but loses its nodes and markers.
        map.recorded();
        map.calls.clear();
        clickItem(bar->itemOf(*net));
        prompts::setNextAnswer(QMessageBox::Yes);
        QTest::keyClick(bar->tree(), Qt::Key_Delete);
        QCOMPARE(doc->networks()->size(), 1);
        QCOMPARE(net->nodeCount(), 0);
        QVERIFY(map.recorded().contains("showMarkers 0 0"));
        // What remains is the root and the emptied network.
        QCOMPARE(bar->tree()->totalItemCount(), 2);
    }

    // With a second network present, deletion removes the whole network, and selection and current
    // network both pass to the one left. The first pointer is not used after the key press, since
    // its network is gone by then.
    void deletingANetworkThatIsNotLastRemovesIt()
    {
        CNetwork* first = doc->GetCurrentNetwork();
        place(1, 1);
        auto second = std::make_unique<CNetwork>();
        second->setName("Z");
        CNetwork* last = doc->ensureNetworks().insert("Z", std::move(second));
        bar->AddNetworkItem(*last);
        clickItem(bar->itemOf(*first));
        prompts::setNextAnswer(QMessageBox::Yes);
        QTest::keyClick(bar->tree(), Qt::Key_Delete);
        QCOMPARE(doc->networks()->size(), 1);
        QCOMPARE(bar->selectedNetwork(), last);
        QCOMPARE(doc->GetCurrentNetwork(), last);
        // The tree had four items, root, two networks and one node; the deleted network takes its
        // node along, leaving two.
        QCOMPARE(bar->tree()->totalItemCount(), 2);
    }
};

QTEST_MAIN(NetworksBarTest)
#include "networksbar_test.moc"
