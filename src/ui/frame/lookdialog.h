#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;

// The application look: a widget style (classic, plain, or coloured in one of four colour
// variants) and the style of the navigation pane, stored as AppLook, Style2007, OutlookBar2003.
class CLookDialog : public QDialog {
    Q_OBJECT
public:
    explicit CLookDialog(QWidget* parent = nullptr);

    // Applies a look to the application and writes the three values back. An AppLook outside
    // 0 to 2 keeps the default look; a colour variant outside 0 to 3 the default variant.
    static void apply(int appLook, int style2007, int outlookBar2003);
    // Whether the navigation pane is drawn in its 2003 style for these values.
    static bool navigationPane2003(int appLook, int outlookBar2003);

private:
    void applyChoice();

    QComboBox* m_pLook;
    QComboBox* m_pVariant;
    QCheckBox* m_pOutlook;
};
