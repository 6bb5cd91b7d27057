#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "map/connstatus.h"

// The download status shows itself only when a load is slow.
class ConnStatusTest : public QObject {
    Q_OBJECT

private slots:
    void staysHiddenForQuickLoadsAndCancels()
    {
        QWidget owner;
        owner.show();
        CConnStatus dialog(&owner);
        QVERIFY(!dialog.isVisible());
        // A further navigation counts with the fast tick: five of them show the dialog.
        dialog.restart();
        QTest::qWait(250);
        QVERIFY(!dialog.isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(dialog.isVisible(), 2000);

        QSignalSpy cancelled(&dialog, &CConnStatus::cancelled);
        dialog.findChild<QPushButton*>()->click();
        QCOMPARE(cancelled.count(), 1);
        QVERIFY(!dialog.isVisible());
        QTest::qWait(700);
        QVERIFY(!dialog.isVisible());
    }
};

QTEST_MAIN(ConnStatusTest)
#include "connstatus_test.moc"
