// The battery profile of the load display: kept in the settings, where a stored value that is no
// positive number gives way to its default, and edited in its dialog.
#include <QApplication>
#include <QSettings>
#include <QTest>

#include "ui/app/appsettings.h"
#include "ui/simulation/batteryprofiledialog.h"
#include "uitestenv.h"

// Writes unusable and then usable values to the settings and reads them back through CAppSettings,
// then passes a profile through the dialog. The first test depends on its order: defaults from
// untouched settings, fallbacks for bad entries, then the setters overwriting those entries.
class BatteryProfileTest : public QObject {
    Q_OBJECT

    static void store(const char* name, const QVariant& value)
    {
        // Goes past the setters of CAppSettings, so that entries they might not write can be
        // planted.
        QSettings(QStringLiteral("Norvane AG"), QStringLiteral("Velora-Studio"))
            .setValue(QStringLiteral("Settings/") + QLatin1String(name), value);
    }

private slots:
    void storedValuesAreCheckedAndWrittenBack()
    {
        const BatteryProfile defaults;
        CAppSettings settings;
        // Holds only while nothing is stored yet, so it has to come before the store calls.
        QCOMPARE(settings.batteryProfile().capacityMah, defaults.capacityMah);
        QCOMPARE(settings.dutyCycleLimit(), kDefaultDutyCycleLimit);

        store("BatteryCapacity", QStringLiteral("lots"));
        store("TransmitCurrent", -20.0);
        store("ReceiveCurrent", 0.0);
        store("SleepCurrent", QStringLiteral("inf"));
        // This and the limit below are positive but too large: a duty cycle of 2.0 would be 200 %
        // of the time.
        store("PacketLength", 1e9);
        store("DutyCycleLimit", 2.0);
        const BatteryProfile read = CAppSettings().batteryProfile();
        QCOMPARE(read.capacityMah, defaults.capacityMah);
        QCOMPARE(read.transmitMa, defaults.transmitMa);
        QCOMPARE(read.receiveMa, defaults.receiveMa);
        QCOMPARE(read.sleepMa, defaults.sleepMa);
        QCOMPARE(read.packetBytes, defaults.packetBytes);
        QCOMPARE(CAppSettings().dutyCycleLimit(), kDefaultDutyCycleLimit);

        // Five different numbers, so two fields swapped on the way would show.
        const BatteryProfile chosen{2600.0, 45.0, 11.5, 0.002, 64};
        settings.setBatteryProfile(chosen);
        settings.setDutyCycleLimit(0.01);
        const BatteryProfile back = CAppSettings().batteryProfile();
        QCOMPARE(back.capacityMah, 2600.0);
        QCOMPARE(back.transmitMa, 45.0);
        QCOMPARE(back.receiveMa, 11.5);
        QCOMPARE(back.sleepMa, 0.002);
        QCOMPARE(back.packetBytes, 64);
        QCOMPARE(CAppSettings().dutyCycleLimit(), 0.01);
    }

    void dialogHandsBackWhatItWasGiven()
    {
        const BatteryProfile profile{2600.0, 45.0, 11.5, 0.002, 64};
        // Never shown or accepted, so the getters must work from construction alone. A sleep field
        // rounding to two decimals would turn 0.002 into 0.
        CBatteryProfileDialog dialog(profile, 0.05);
        const BatteryProfile back = dialog.profile();
        QCOMPARE(back.capacityMah, 2600.0);
        QCOMPARE(back.transmitMa, 45.0);
        QCOMPARE(back.receiveMa, 11.5);
        QCOMPARE(back.sleepMa, 0.002);
        QCOMPARE(back.packetBytes, 64);
        QCOMPARE(dialog.dutyCycleLimit(), 0.05);
    }
};

int main(int argc, char** argv)
{
    initUiTestEnvironment();
    QApplication app(argc, argv);
    BatteryProfileTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "batteryprofile_test.moc"
