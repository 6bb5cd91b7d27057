/*
 * Fills the warning pane and passes on the planner's decision. Its text has one source, the
 * localized warning text, which relabel() and openBackground() both cut at a marker word;
 * showText() then rebuilds the whole HTML from the part before the marker, the stored explanation
 * and either a link or the background text. A newly stored explanation therefore becomes visible
 * only with the next relabel() or openBackground(). Both decision buttons end in answer(), which
 * writes the atomic value before it signals, while the suggestion buttons only forward signals and
 * their results come back through showSuggestions().
 */
#include "ui/simulation/warningbar.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "strings/localizedstring.h"
#include "strings/stringids.h"
#include "ui/app/uitext.h"
#include "ui/simulation/warningtitle.h"

namespace {
// Must match the word inside the localized warning text exactly, since it separates the short text
// from the link caption.
const QString kMarker = QStringLiteral("HYPERLINK");

// Each line a paragraph whose first line stands 15 pixels right of its other lines.
QString paragraphs(const QString& text, const QString& colour)
{
    // Empty lines give no paragraph, so "a\n\nb" becomes two. Each line is escaped, so characters
    // such as < appear as text. Both values go into one arg() call, which keeps a "%1" inside the
    // line from being taken for a placeholder.
    QString html;
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        html += QStringLiteral("<p style=\"margin-top:5px; margin-left:5px; text-indent:15px; "
                               "color:%1\">%2</p>")
                    .arg(colour, line.toHtmlEscaped());
    return html;
}
} // namespace

CWarningBar::CWarningBar(QWidget* parent)
    : QWidget(parent), m_pTitle(new CWarningTitle(this)), m_pText(new QTextBrowser(this)),
      m_pSuggest(new QPushButton(this)), m_pKinds(new QPushButton(this)),
      m_pSuggestions(new QListWidget(this)), m_pApply(new QPushButton(this)), m_pBack(new QPushButton(this)),
      m_pGo(new QPushButton(this))
{
    m_pSuggestions->setWordWrap(true);
    // The list is for reading only: no row can be selected and it takes no keyboard focus.
    m_pSuggestions->setSelectionMode(QAbstractItemView::NoSelection);
    m_pSuggestions->setFocusPolicy(Qt::NoFocus);
    // The browser would otherwise try to load the link target as a document; anchorClicked is
    // still emitted and leads to openBackground().
    m_pText->setOpenLinks(false);
    m_pText->setFrameShape(QFrame::StyledPanel);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(10);
    font.setWeight(QFont::Black);
    m_pText->setFont(font);
    // Base is the role a text view fills its background with, so the text stands on the button
    // colour instead of the usual white sheet.
    QPalette pal = m_pText->palette();
    pal.setColor(QPalette::Base, palette().color(QPalette::Button));
    m_pText->setPalette(pal);
    m_pGo->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTitle);
    layout->addWidget(m_pText, 1);
    auto* suggestRow = new QHBoxLayout;
    suggestRow->addWidget(m_pSuggest, 1);
    suggestRow->addWidget(m_pKinds);
    layout->addLayout(suggestRow);
    layout->addWidget(m_pSuggestions, 1);
    layout->addWidget(m_pApply);
    layout->addSpacing(20);
    layout->addWidget(m_pBack);
    layout->addWidget(m_pGo);
    layout->addStretch();

    connect(m_pGo, &QPushButton::clicked, this, &CWarningBar::performNevertheless);
    connect(m_pBack, &QPushButton::clicked, this, &CWarningBar::backToPlanning);
    connect(m_pText, &QTextBrowser::anchorClicked, this, &CWarningBar::openBackground);
    connect(m_pSuggest, &QPushButton::clicked, this, &CWarningBar::suggestRequested);
    connect(m_pKinds, &QPushButton::clicked, this, &CWarningBar::kindsRequested);
    connect(m_pApply, &QPushButton::clicked, this, &CWarningBar::applyRequested);
    // Starts with the list and Apply hidden; relabel() then gives the buttons and the text their
    // first content.
    showSuggestions({}, false);
    relabel();
}

void CWarningBar::relabel()
{
    m_pTitle->setText(uiText(IDS_WARNING));
    // The explanation is the warning's text: a screen reader names it by the warning.
    m_pText->setAccessibleName(m_pTitle->text());
    m_pBack->setText(uiText(IDS_WARNING_BACK));
    m_pGo->setText(uiText(IDS_WARNING_GO));
    m_pGo->setToolTip(uiText(IDS_TTIP_SIMULATEANYHOW_WAR));
    m_pBack->setToolTip(uiText(IDS_TTIP_BACKTOPLANNING_WAR));
    m_pSuggest->setText(uiText(IDS_SUGGEST_BUTTON));
    m_pSuggest->setToolTip(uiText(IDS_SUGGEST_TTIP));
    m_pKinds->setText(uiText(IDS_SUGGEST_KINDS_BUTTON));
    m_pKinds->setToolTip(uiText(IDS_SUGGEST_TTIP_KINDS));
    m_pApply->setText(uiText(IDS_SUGGEST_APPLY));
    m_pApply->setToolTip(uiText(IDS_SUGGEST_TTIP_APPLY));
    // Every relabel, a language change included, folds an opened background text away again and
    // arms the link anew.
    m_bLinkLive = true;
    const QString text = uiText(IDS_WARNING_TEXT);
    const qsizetype marker = text.indexOf(kMarker);
    // Without a marker the whole text is shown and no link is offered.
    if (marker < 0) {
        showText(text, QString(), false);
        return;
    }
    // The marker word is hidden and the rest of its line (after one separating character)
    // becomes the link.
    QString first = text.left(marker);
    if (first.endsWith(QLatin1Char('\n')))
        first.chop(1);
    // For "Short text.\nHYPERLINK Read more" the marker is at 12, so the link caption starts at 12
    // + 9 + 1 = 22, with "Read more".
    showText(first, text.mid(marker + kMarker.size() + 1), true);
}

void CWarningBar::openBackground()
{
    if (!m_bLinkLive)
        return;
    // Cleared before the text changes, so further calls do nothing until relabel() sets it again.
    m_bLinkLive = false;
    const QString text = uiText(IDS_WARNING_TEXT);
    const qsizetype marker = text.indexOf(kMarker);
    if (marker < 0)
        return;
    QString first = text.left(marker);
    if (first.endsWith(QLatin1Char('\n')))
        first.chop(1);
    // The caption after the marker is dropped here: the background text takes the place of the
    // link.
    showText(first, uiText(IDS_WARNING_EXTRA), false);
}

QString CWarningBar::plainText() const
{
    return m_pText->toPlainText();
}

void CWarningBar::showSuggestions(const QStringList& lines, bool applicable)
{
    // Each call replaces the earlier lines. The list and Apply are switched separately, so a line
    // can be shown with nothing to apply.
    m_pSuggestions->clear();
    m_pSuggestions->addItems(lines);
    m_pSuggestions->setVisible(!lines.isEmpty());
    m_pApply->setVisible(applicable);
}

QStringList CWarningBar::suggestionLines() const
{
    QStringList lines;
    for (int k = 0; k < m_pSuggestions->count(); ++k)
        lines << m_pSuggestions->item(k)->text();
    return lines;
}

void CWarningBar::answer(int value)
{
    // Store first, then signal: the receiver wakes the run, which could otherwise still read the
    // previous answer.
    m_nContinue.store(value);
    emit answered(value);
}

void CWarningBar::showText(const QString& first, const QString& rest, bool restIsLink)
{
    QString html = paragraphs(first, QStringLiteral("#800517"));
    // Entries are rendered anew on each call, so they follow the current language. They are joined
    // without a separator; only line breaks within the rendered text start a new paragraph.
    std::string explanation;
    for (const COutputEntry& entry : m_Explanation)
        explanation += entry.render(localizedText);
    html += paragraphs(QString::fromStdString(explanation), QStringLiteral("#202020"));
    if (restIsLink)
        html += QStringLiteral("<p style=\"margin-top:5px; margin-left:5px; text-indent:15px\">"
                               "<a href=\"background\">%1</a></p>")
                    .arg(rest.trimmed().toHtmlEscaped());
    else if (!rest.isEmpty())
        html += paragraphs(rest, QStringLiteral("#202020"));
    m_pText->setHtml(html);
    m_pText->moveCursor(QTextCursor::Start);
    m_pTitle->update();
}
