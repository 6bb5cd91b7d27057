/*
 * Shows ranked results in three columns and reports the chosen one by the number stored with it.
 * fill() rebuilds the rows and stores that number as item data; a double click or Enter reads it
 * back through itemData() and emits rowActivated. Titles and tooltip come from Relabel(), which
 * the constructor calls once and a language switch can call again.
 */
#include "ui/widgets/resultslist.h"

#include <QHeaderView>
#include <QKeyEvent>

#include "display/resultstepping.h"
#include "strings/stringids.h"
#include "ui/app/modeltext.h"
#include "ui/app/uifonts.h"
#include "ui/app/uitext.h"
#include "ui/widgets/panetooltip.h"
#include "ui/widgets/rowdelegate.h"

CResultsList::CResultsList(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("resultsList"));
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    // Relabel() replaces the second and third titles at the end of the constructor; "#" stays in
    // every language.
    setHeaderLabels({QStringLiteral("#"), QStringLiteral("Aggregation points"),
                     QStringLiteral("Rank(finalLongestQueue)")});
    setColumnWidth(0, 30);
    setColumnWidth(1, 200);
    setColumnWidth(2, 150);
    // The pane is narrower than the three columns: the rank keeps the width of its title and
    // values, and the aggregation nodes take what is left, so no title is cut.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(1, QHeaderView::Stretch);
    header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    setItemDelegate(new CRowDelegate(this, true));
    // Without a font set the list keeps the font it inherits.
    if (const CUiFonts* fonts = CUiFonts::instance())
        setFont(fonts->regular());
    connect(this, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { emit rowActivated(itemData(item)); });
    Relabel();
}

void CResultsList::Relabel()
{
    headerItem()->setText(1, uiText(IDS_LVC_SIMULATION1));
    headerItem()->setText(2, uiText(IDS_LVC_SIMULATION2));
    setPaneToolTip(this, uiText(IDS_TTIP_LIST_SIM));
    setAccessibleName(uiText(IDS_GB_RESULTS));
}

int CResultsList::itemData(const QTreeWidgetItem* item)
{
    // No item gives -1, which differs from the valid row 0.
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

void CResultsList::fill(const std::vector<ResultListRow>& rows, int current)
{
    clear();
    for (const ResultListRow& row : rows) {
        // Passing the list as parent appends the item, so the display order is that of `rows`.
        auto* item =
            new QTreeWidgetItem(this, {QString::fromStdString(row.number), fromModel(row.aggregationNodes),
                                       QString::fromStdString(row.rank)});
        // The stored number is independent of the position: if the first entry has row 4,
        // selectRow(0) selects it and activating it emits 4.
        item->setData(0, Qt::UserRole, row.row);
    }
    if (topLevelItemCount() > 0)
        selectRow(current);
}

void CResultsList::selectRow(int row)
{
    // topLevelItem() returns null for a position outside the list, such as -1, and the selection
    // then stays as it is.
    if (QTreeWidgetItem* item = topLevelItem(row)) {
        setCurrentItem(item);
        scrollToItem(item);
    }
}

void CResultsList::keyPressEvent(QKeyEvent* event)
{
    // Key_Enter is the key of the number pad. The event ends here, so the base class does not act
    // on it as well.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
        emit rowActivated(itemData(currentItem()));
        return;
    }
    QTreeWidget::keyPressEvent(event);
}
