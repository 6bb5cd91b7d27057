/*
 * Answers questions and file requests from queues filled beforehand, and opens a window only when
 * the queue is empty and quiet mode is off. The queues, the record of texts and the quiet flag are
 * shared by the whole process, so what one test leaves behind reaches the next.
 */
#include "ui/widgets/prompts.h"

#include <QPushButton>
#include <QQueue>

#include "strings/stringids.h"
#include "ui/app/uitext.h"
#include "ui/widgets/filedialog.h"

namespace {
QQueue<QMessageBox::StandardButton> g_answers;
QQueue<QString> g_fileNames;
QString g_lastProposal;
QStringList g_shown;
bool g_quiet = false;

QString caption()
{
    return QStringLiteral("Velora Studio");
}
} // namespace

namespace prompts {

QMessageBox::StandardButton askYesNoCancel(QWidget* parent, const QString& text)
{
    g_shown << text;
    // A queued answer wins over quiet mode and is used up by one question.
    if (!g_answers.isEmpty())
        return g_answers.dequeue();
    if (g_quiet)
        return QMessageBox::Cancel;
    QMessageBox box(QMessageBox::Warning, caption(), text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    // Only the label changes; exec() still reports the standard button.
    box.button(QMessageBox::Yes)->setText(uiText(IDS_BTN_YES));
    box.button(QMessageBox::No)->setText(uiText(IDS_BTN_NO));
    box.button(QMessageBox::Cancel)->setText(uiText(IDS_BTN_CANCEL));
    box.setDefaultButton(QMessageBox::Yes);
    box.setTextFormat(Qt::PlainText); // the text may quote file and node names
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void message(QWidget* parent, const QString& text, QMessageBox::Icon icon)
{
    // Messages take nothing from the answer queue, so only quiet mode keeps this box from opening.
    g_shown << text;
    if (g_quiet)
        return;
    QMessageBox box(icon, caption(), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QString openFileName(QWidget* parent, const QString& title, const QString& filter)
{
    // Quiet mode also gets here with an empty queue, and dequeue() needs an entry, hence the
    // second check.
    if (!g_fileNames.isEmpty() || g_quiet)
        return g_fileNames.isEmpty() ? QString() : g_fileNames.dequeue();
    return CFileDialog::promptOpen(parent, title, filter);
}

QString saveFileName(QWidget* parent, const QString& title, const QString& proposal, const QString& filter)
{
    g_lastProposal = proposal;
    // A queued name is returned as it stands, without the name check or added extension of
    // CFileDialog.
    if (!g_fileNames.isEmpty() || g_quiet)
        return g_fileNames.isEmpty() ? QString() : g_fileNames.dequeue();
    return CFileDialog::promptSave(parent, title, proposal, filter);
}

QString lastProposal()
{
    return g_lastProposal;
}

void setQuiet(bool quiet)
{
    g_quiet = quiet;
}

void setNextAnswer(QMessageBox::StandardButton answer)
{
    g_answers.enqueue(answer);
}

void setNextFileName(const QString& fileName)
{
    g_fileNames.enqueue(fileName);
}

QStringList shownTexts()
{
    return g_shown;
}

void clearShownTexts()
{
    // Queued answers, file names and the last proposal remain.
    g_shown.clear();
}

} // namespace prompts
