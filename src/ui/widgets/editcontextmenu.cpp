/*
 * Gives line edits a context menu of copy, cut and paste with localized captions. The menu is
 * built anew for each request, because its commands are enabled once, from the selection,
 * read-only state and clipboard at that moment.
 */
#include "ui/widgets/editcontextmenu.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>

#include "model/metadatafields.h"
#include "ui/app/modeltext.h"
#include "ui/app/uitext.h"

namespace {

QString editCommandText(const char* command)
{
    return QString::fromStdString(editMenuText(uiTextByName(command).toStdString()));
}

} // namespace

QMenu* createEditContextMenu(QLineEdit* edit)
{
    auto* menu = new QMenu(edit);
    const bool selected = edit->hasSelectedText();
    const bool readOnly = edit->isReadOnly();
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    // The clipboard may offer no data object, or an empty text; Paste is disabled for both.
    const bool clipboardText = clip && clip->hasText() && !clip->text().isEmpty();

    QAction* copy = menu->addAction(editCommandText("EDIT_COPY"), edit, &QLineEdit::copy);
    copy->setEnabled(selected);
    QAction* cut = menu->addAction(editCommandText("EDIT_CUT"), edit, &QLineEdit::cut);
    cut->setEnabled(selected && !readOnly);
    QAction* paste = menu->addAction(editCommandText("EDIT_PASTE"), edit, &QLineEdit::paste);
    paste->setEnabled(clipboardText && !readOnly);
    return menu;
}

void installEditContextMenu(QLineEdit* edit)
{
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(edit, &QWidget::customContextMenuRequested, edit, [edit](const QPoint& at) {
        QMenu* menu = createEditContextMenu(edit);
        // popup() returns at once, so the menu must delete itself on closing; otherwise each
        // request would leave one more child on the edit.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(edit->mapToGlobal(at));
    });
}
