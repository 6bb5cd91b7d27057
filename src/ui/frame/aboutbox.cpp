/*
 * Builds the About dialog from a painted picture, a version line, a rights line and an OK button.
 * The picture is read from the application object at each paint, and the version line comes from a
 * static method that needs no dialog.
 */
#include "ui/frame/aboutbox.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/versionheader.h"
#include "strings/stringids.h"
#include "ui/app/uitext.h"
#include "ui/frame/veloraapp.h"

namespace {
// Draws the About picture to fill its frame less 5 pixels on every side.
class CAboutPicture : public QWidget {
public:
    explicit CAboutPicture(QWidget* parent) : QWidget(parent) { setFixedSize(360, 200); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Window));
        // Without an application object or a loaded picture just the background shows. Otherwise
        // the image is stretched to 350 by 190 pixels inside the 360 by 200 widget.
        if (const CVeloraApp* app = CVeloraApp::instance(); app && !app->aboutPicture().isNull())
            painter.drawImage(rect().adjusted(5, 5, -5, -5), app->aboutPicture());
    }
};
} // namespace

CAboutBox::CAboutBox(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(uiText(IDS_APP_ABOUT));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new CAboutPicture(this));
    auto* version = new QLabel(versionLine(), this);
    version->setObjectName(QStringLiteral("versionLine"));
    layout->addWidget(version);
    layout->addWidget(new QLabel(uiText(IDS_ALL_RIGHTS), this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // Replaces Qt's own button label with the program's text.
    buttons->button(QDialogButtonBox::Ok)->setText(uiText(IDS_BTN_OK));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

QString CAboutBox::versionLine()
{
    return QStringLiteral("Velora Version ") + QString::fromStdString(GetProgramVersion());
}
