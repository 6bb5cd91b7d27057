#pragma once
#include <QDialog>

#include "analysis/batteryprofile.h"

class QDoubleSpinBox;
class QSpinBox;

// The battery figures, the battery life aimed for and the duty-cycle limit that the load display
// works with.
class CBatteryProfileDialog : public QDialog {
    Q_OBJECT
public:
    CBatteryProfileDialog(const BatteryProfile& profile, double dutyCycleLimit, QWidget* parent = nullptr);

    BatteryProfile profile() const;
    double dutyCycleLimit() const;

private:
    QDoubleSpinBox* m_pCapacity;
    QDoubleSpinBox* m_pTransmit;
    QDoubleSpinBox* m_pReceive;
    QDoubleSpinBox* m_pSleep;
    QSpinBox* m_pPacket;
    QDoubleSpinBox* m_pDutyCycle;
    QDoubleSpinBox* m_pTarget;
};
