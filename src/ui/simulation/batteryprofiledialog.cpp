#include "ui/simulation/batteryprofiledialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>

#include "strings/stringids.h"
#include "ui/app/uitext.h"

namespace {

QDoubleSpinBox* numberField(QWidget* parent, double minimum, double maximum, int decimals, double value)
{
    auto* field = new QDoubleSpinBox(parent);
    field->setRange(minimum, maximum);
    field->setDecimals(decimals);
    field->setValue(value);
    return field;
}

} // namespace

CBatteryProfileDialog::CBatteryProfileDialog(const BatteryProfile& profile, double dutyCycleLimit,
                                             QWidget* parent)
    : QDialog(parent), m_pCapacity(numberField(this, 1, 1e6, 0, profile.capacityMah)),
      m_pTransmit(numberField(this, 0.001, 1e4, 3, profile.transmitMa)),
      m_pReceive(numberField(this, 0.001, 1e4, 3, profile.receiveMa)),
      m_pSleep(numberField(this, 0.0001, 1e3, 4, profile.sleepMa)), m_pPacket(new QSpinBox(this)),
      m_pDutyCycle(numberField(this, 0.01, 100, 2, 100 * dutyCycleLimit))
{
    setObjectName(QStringLiteral("BatteryProfileDialog"));
    setWindowTitle(uiText(IDS_LOAD_PROFILE).remove(QStringLiteral("...")));
    m_pPacket->setRange(1, 65535);
    m_pPacket->setValue(profile.packetBytes);
    auto* form = new QFormLayout(this);
    form->addRow(uiText(IDS_LOAD_CAPACITY), m_pCapacity);
    form->addRow(uiText(IDS_LOAD_TRANSMIT), m_pTransmit);
    form->addRow(uiText(IDS_LOAD_RECEIVE), m_pReceive);
    form->addRow(uiText(IDS_LOAD_SLEEP), m_pSleep);
    form->addRow(uiText(IDS_LOAD_PACKET), m_pPacket);
    form->addRow(uiText(IDS_LOAD_DUTYCYCLE), m_pDutyCycle);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(uiText(IDS_BTN_OK));
    buttons->button(QDialogButtonBox::Cancel)->setText(uiText(IDS_BTN_CANCEL));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

BatteryProfile CBatteryProfileDialog::profile() const
{
    BatteryProfile profile;
    profile.capacityMah = m_pCapacity->value();
    profile.transmitMa = m_pTransmit->value();
    profile.receiveMa = m_pReceive->value();
    profile.sleepMa = m_pSleep->value();
    profile.packetBytes = m_pPacket->value();
    return profile;
}

double CBatteryProfileDialog::dutyCycleLimit() const
{
    return m_pDutyCycle->value() / 100;
}
