/*
 * Asks what to do about a missing aggregation node and hands the answer back as an AggNodeChoice.
 * The buttons end the dialog with codes of their own, which ask() translates.
 */
#include "ui/simulation/chooseaggnode.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "strings/stringids.h"
#include "ui/app/uitext.h"

std::optional<AggNodeChoice> CChooseAggNode::s_NextAnswer;

CChooseAggNode::CChooseAggNode(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(uiText(IDS_CHOOSEAGG_TITLE));
    auto* text = new QLabel(uiText(IDS_CHOOSEAGG), this);
    text->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(uiText(IDS_CHOOSEFIRST), QDialogButtonBox::AcceptRole);
    buttons->addButton(uiText(IDS_WARNING_BACK), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    buttons->setOrientation(Qt::Vertical);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(buttons);
    // Codes 1 and 2 replace the usual accept and reject, because reject() gives 0, the result of
    // Escape too, and going back could not be told from closing the window.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { done(1); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { done(2); });
}

AggNodeChoice CChooseAggNode::ask(QWidget* parent)
{
    if (s_NextAnswer) {
        const AggNodeChoice choice = *s_NextAnswer;
        // A queued answer serves one call; the next one shows the dialog again.
        s_NextAnswer.reset();
        return choice;
    }
    CChooseAggNode dialog(parent);
    // Escape and the window's close button end the dialog with neither answer.
    switch (dialog.exec()) {
    case 1:
        return AggNodeChoice::Ok;
    case 2:
        return AggNodeChoice::Cancel;
    default:
        return AggNodeChoice::None;
    }
}

void CChooseAggNode::setNextAnswer(AggNodeChoice choice)
{
    // A second call before ask() replaces the waiting answer.
    s_NextAnswer = choice;
}
