/*
 * Checks the two editors for the metadata of network nodes, a form for a single node and a grid
 * for the whole network, through their real widgets. Each test puts nodes into one shared
 * document, sets metadata under numeric string keys, lets a view show them, then clicks or types
 * and reads the node's values back. Nodes stay in the document from test to test, so the grid test
 * empties the network before it counts rows. The string table is loaded first, because labels and
 * messages are compared as English text.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "model/veloradoc.h"
#include "strings/localizedstring.h"
#include "ui/app/uitext.h"
#include "ui/metadata/gridview.h"
#include "ui/metadata/metadataview.h"
#include "ui/widgets/prompts.h"

class MetadataViewsTest : public QObject {
    Q_OBJECT

    CVeloraDoc doc;
    // Taken from the document once in initTestCase and used by all the tests, so the document has
    // to keep this network.
    CNetwork* net = nullptr;

    // Appends a node by using the current count as its index, so the new node is the last one
    // until another is added.
    CNetworkNode* place() { return doc.AddNode(*net, net->nodeCount(), 47.0, 8.0, 0.0, 0.0); }

private slots:
    void initTestCase()
    {
        QVERIFY(SetLanguage("eng").loaded);
        prompts::setQuiet(true);
        net = doc.GetCurrentNetwork();
    }

    // Contacts are stored as "label:value" pairs joined by ";". The table lists them from last to
    // first and saving writes them in table order, so showing and saving a node once reverses the
    // stored list.
    void contactsAreReversedByShowAndSave()
    {
        CMetaDataView view(doc);
        CNetworkNode* node = place();
        node->setMetaValue("156", "Mobile:0171 123;Email:a@b.de");
        // There is no comma to divide surname and first name. The surname field stays empty, and
        // saving writes back only the separator ",".
        node->setMetaValue("155", "Muster Hans");
        node->setMetaValue("157", "Main St 1;12345;Town");
        view.ShowNode(node);
        auto* contacts = view.findChild<QTableWidget*>("contacts");
        QCOMPARE(contacts->rowCount(), 2);
        QCOMPARE(contacts->item(0, 0)->text(), QStringLiteral("Email"));
        QCOMPARE(contacts->item(1, 1)->text(), QStringLiteral("0171 123"));
        QCOMPARE(view.findChild<QLineEdit*>("surname")->text(), QString());
        QCOMPARE(view.findChild<QLineEdit*>("city")->text(), QStringLiteral("Town"));

        auto* ok = view.findChild<QPushButton*>("ok");
        // OK is enabled as soon as a node is shown, turns off after saving, and comes back with
        // the first key typed into a field.
        QVERIFY(ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(node->metaData().value("156"), std::string("Email:a@b.de;Mobile:0171 123"));
        QCOMPARE(node->metaData().value("155"), std::string(","));
        QCOMPARE(node->metaData().value("157"), std::string("Main St 1;12345;Town"));
        // This key was never set on the node; saving writes it as "0" all the same.
        QCOMPARE(node->metaData().value("159"), std::string("0"));
        QVERIFY(!ok->isEnabled());
        QTest::keyClicks(view.findChild<QLineEdit*>("customerId"), "7");
        QVERIFY(ok->isEnabled());
    }

    // Unlike the fields saved by OK, the contact buttons write the node's contact list at once,
    // which is why it can be read back without a click on OK.
    void contactButtonsAddSaveDelete()
    {
        CMetaDataView view(doc);
        CNetworkNode* node = place();
        node->setMetaValue("156", "Mobile:1;Mobile:2;Mobile:3");
        view.ShowNode(node);
        auto* contacts = view.findChild<QTableWidget*>("contacts");
        auto* add = view.findChild<QPushButton*>("add");
        auto* save = view.findChild<QPushButton*>("save");
        auto* remove = view.findChild<QPushButton*>("delete");
        auto* description = view.findChild<QLineEdit*>("description");
        auto* address = view.findChild<QLineEdit*>("addressOrNumber");
        QVERIFY(!add->isEnabled() && !save->isEnabled() && !remove->isEnabled());

        // A description alone is enough to add a contact. With no address the new last entry is
        // stored as "Fax:".
        QTest::keyClicks(description, "Fax");
        QVERIFY(add->isEnabled());
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(contacts->rowCount(), 4);
        QCOMPARE(node->metaData().value("156"), std::string("Mobile:3;Mobile:2;Mobile:1;Fax:"));
        QVERIFY(remove->isEnabled());

        // Save with no row selected in a list of three inserts before the last row.
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(contacts->rowCount(), 3);
        contacts->clearSelection();
        description->setText("Email");
        address->setText("x@y.de");
        QVERIFY(save->isEnabled());
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(contacts->rowCount(), 4);
        // With three rows the new one goes to index 2, and Mobile:1 moves on to index 3.
        QCOMPARE(contacts->item(2, 1)->text(), QStringLiteral("x@y.de"));
        QCOMPARE(node->metaData().value("156"), std::string("Mobile:3;Mobile:2;Email:x@y.de;Mobile:1"));
    }

    void viewForgetsADeletedNode()
    {
        CMetaDataView view(doc);
        CNetworkNode* node = place();
        view.ShowNode(node);
        // The last index is the node just placed. The view has to drop its pointer when the
        // document removes the node, or the click on OK would write through a dangling one.
        doc.RemoveNode(*net, net->nodeCount() - 1);
        QCOMPARE(view.shownNode(), nullptr);
        QTest::mouseClick(view.findChild<QPushButton*>("ok"), Qt::LeftButton); // nothing to write
    }

    void gridShowsRecordsAndChecksNames()
    {
        CGridView grid(doc);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Clears the nodes left by the earlier tests. Index 0 is removed each time because the
        // rest move up.
        while (net->nodeCount() > 0)
            doc.RemoveNode(*net, 0);
        CNetworkNode* a = place();
        CNetworkNode* b = place();
        a->setMetaValue("155", "Muster,Hans");
        b->setMetaValue("159", "1");
        grid.ShowNetwork(net);
        QTableWidget* table = grid.table();
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(table->columnCount(), 7);
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("Node_#0"));
        QCOMPARE(grid.columnKey(2), std::string("155"));
        QCOMPARE(table->horizontalHeaderItem(2)->text(), uiText(IDS_GRID_COL_NAME));
        QCOMPARE(table->item(0, 2)->text(), QStringLiteral("Muster,Hans"));
        // A stored "1" under key 159 is shown as a ticked box in column 6.
        QCOMPARE(table->item(1, 6)->checkState(), Qt::Checked);

        // Edits a cell as a user would, through the line edit that the table opens, with Return to
        // commit. The deferred deletes are sent at the end so that the next call's findChild
        // cannot pick up the old editor. A failed QVERIFY leaves only this lambda, not the test.
        const auto editCell = [&](int row, int column, const QString& text) {
            table->setCurrentCell(row, column);
            table->editItem(table->item(row, column));
            auto* editor = table->viewport()->findChild<QLineEdit*>();
            QVERIFY(editor);
            editor->setText(text);
            QTest::keyClick(editor, Qt::Key_Return);
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        prompts::clearShownTexts();
        // A name without a comma is refused: the old value stays and exactly one message is shown.
        editCell(0, 2, "Muster Hans");
        QCOMPARE(a->metaData().value("155"), std::string("Muster,Hans"));
        QCOMPARE(prompts::shownTexts(), QStringList{uiText(IDS_ERR_NAMEFORMAT)});
        // With a comma the text is accepted and stored unchanged, including the space at its end.
        editCell(0, 2, "Muster, Hans ");
        QCOMPARE(a->metaData().value("155"), std::string("Muster, Hans "));
        editCell(1, 1, "C-17");
        QCOMPARE(b->metaData().value("154"), std::string("C-17"));

        table->item(1, 6)->setCheckState(Qt::Unchecked);
        QCOMPARE(b->metaData().value("159"), std::string("0"));

        // The grid must follow the document without another ShowNetwork. The second node moves up
        // to row 0 but keeps its name Node_#1.
        doc.RemoveNode(*net, 0);
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("Node_#1"));
    }
};

QTEST_MAIN(MetadataViewsTest)
#include "metadataviews_test.moc"
