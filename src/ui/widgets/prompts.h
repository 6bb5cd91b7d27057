#pragma once
#include <QMessageBox>
#include <QString>
#include <QStringList>

class QWidget;

// Every message box and file dialog of the program goes through here, so that tests can answer
// them in advance: a queued answer or file name is used instead of showing the window.
namespace prompts {

// Yes/No/Cancel question with the buttons labelled in the current language.
QMessageBox::StandardButton askYesNoCancel(QWidget* parent, const QString& text);
// A message with an OK button (information or error).
void message(QWidget* parent, const QString& text, QMessageBox::Icon icon = QMessageBox::Warning);

// The chosen file, or the empty text when the user cancelled.
QString openFileName(QWidget* parent, const QString& caption, const QString& filter);
QString saveFileName(QWidget* parent, const QString& caption, const QString& proposal, const QString& filter);

// Test hooks: the next question is answered with `answer`, the next file dialog with `fileName`
// (empty = cancelled). In quiet mode nothing is shown: messages are only recorded and an
// unanswered question counts as Cancel. Every text is recorded in order.
void setQuiet(bool quiet);
void setNextAnswer(QMessageBox::StandardButton answer);
void setNextFileName(const QString& fileName);
QStringList shownTexts();
// The path the last save dialog proposed.
QString lastProposal();
void clearShownTexts();

} // namespace prompts
