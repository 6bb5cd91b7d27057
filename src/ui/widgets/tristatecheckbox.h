#pragma once
#include <QCheckBox>

// A three-state box that a click moves from indeterminate to cleared, then checked, then
// indeterminate again (Qt's own order would go from indeterminate to checked).
class CTriStateCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override
    {
        switch (checkState()) {
        case Qt::Unchecked:
            setCheckState(Qt::Checked);
            break;
        case Qt::Checked:
            setCheckState(Qt::PartiallyChecked);
            break;
        case Qt::PartiallyChecked:
            setCheckState(Qt::Unchecked);
            break;
        }
    }
};
