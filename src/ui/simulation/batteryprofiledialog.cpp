/*
 * Lets the user edit a battery profile and a duty-cycle limit in one form. The constructor fills
 * the fields from the values passed in, and the two getters read them back; the dialog stores
 * nothing itself, so the caller reads them after OK and saves them. The limit is a fraction
 * outside and a percentage in the field.
 */
#include "ui/simulation/batteryprofiledialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>

#include <utility>

#include "strings/stringids.h"
#include "ui/app/uitext.h"

namespace {

// A figure with its unit, in the window's language, to the precision a data sheet gives it.
QDoubleSpinBox* numberField(QWidget* parent, double minimum, double maximum, int decimals, double value,
                            const QString& unit)
{
    auto* field = new QDoubleSpinBox(parent);
    field->setLocale(uiLocale());
    field->setGroupSeparatorShown(true);
    // Range and decimals must be set before the value, because the spin box fits a value to those
    // in force. By default it ends at 99.99 with two decimals, so a capacity of 2400 set first
    // would become 99.99, and a sleep current of 0.002 would become 0.
    field->setRange(minimum, maximum);
    field->setDecimals(decimals);
    // The no-break space keeps figure and unit together.
    field->setSuffix(QStringLiteral("\u00a0") + unit);
    field->setValue(value);
    return field;
}

} // namespace

// Values outside a field's range are pulled to its nearest end, so a profile with a sleep current
// of 0 shows 0.001 and comes back as that on OK.
CBatteryProfileDialog::CBatteryProfileDialog(const BatteryProfile& profile, double dutyCycleLimit,
                                             QWidget* parent)
    : QDialog(parent), m_pCapacity(numberField(this, 1, 1e6, 0, profile.capacityMah, QStringLiteral("mAh"))),
      m_pTransmit(numberField(this, 0.1, 1e4, 1, profile.transmitMa, QStringLiteral("mA"))),
      m_pReceive(numberField(this, 0.1, 1e4, 1, profile.receiveMa, QStringLiteral("mA"))),
      m_pSleep(numberField(this, 0.001, 1e3, 3, profile.sleepMa, QStringLiteral("mA"))),
      m_pPacket(new QSpinBox(this)),
      m_pDutyCycle(numberField(this, 0.01, 100, 2, 100 * dutyCycleLimit, QStringLiteral("%"))),
      m_pTarget(numberField(this, 0.5, 100, 1, profile.targetYears, uiText(IDS_UNIT_YEARS)))
{
    setObjectName(QStringLiteral("BatteryProfileDialog"));
    // The same text serves as the title once its three dots are removed.
    setWindowTitle(uiText(IDS_LOAD_PROFILE).remove(QStringLiteral("...")));
    m_pPacket->setLocale(uiLocale());
    m_pPacket->setRange(1, 65535);
    m_pPacket->setSuffix(QStringLiteral("\u00a0") + uiText(IDS_UNIT_BYTES));
    m_pPacket->setValue(profile.packetBytes);
    auto* form = new QFormLayout(this);
    // The order of this table is the order of the rows in the form.
    const std::pair<unsigned, QWidget*> rows[] = {
        {IDS_LOAD_CAPACITY, m_pCapacity}, {IDS_LOAD_TRANSMIT, m_pTransmit},
        {IDS_LOAD_RECEIVE, m_pReceive},   {IDS_LOAD_SLEEP, m_pSleep},
        {IDS_LOAD_PACKET, m_pPacket},     {IDS_LOAD_DUTYCYCLE, m_pDutyCycle},
        {IDS_LOAD_TARGET, m_pTarget}};
    for (const auto& [label, field] : rows) {
        // The label names the field for a screen reader too.
        field->setAccessibleName(uiText(label));
        form->addRow(uiText(label) + QLatin1Char(':'), field);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The standard buttons take their captions from the same string table as the labels, so the
    // form stays in one language.
    buttons->button(QDialogButtonBox::Ok)->setText(uiText(IDS_BTN_OK));
    buttons->button(QDialogButtonBox::Cancel)->setText(uiText(IDS_BTN_CANCEL));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

BatteryProfile CBatteryProfileDialog::profile() const
{
    // Figures come back as the fields hold them, rounded to their decimals; a transmit current of
    // 38.26 is returned as 38.3.
    BatteryProfile profile;
    profile.capacityMah = m_pCapacity->value();
    profile.transmitMa = m_pTransmit->value();
    profile.receiveMa = m_pReceive->value();
    profile.sleepMa = m_pSleep->value();
    profile.packetBytes = m_pPacket->value();
    profile.targetYears = m_pTarget->value();
    return profile;
}

double CBatteryProfileDialog::dutyCycleLimit() const
{
    // Reverses the factor 100 of the constructor: a limit of 0.01 is shown as 1.00 and returned as
    // 0.01.
    return m_pDutyCycle->value() / 100;
}
