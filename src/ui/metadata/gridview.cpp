/*
 * Shows the metadata records of one network's nodes as an editable table and keeps it in step with
 * the document. ShowNetwork fills the table; the cells carry a pointer to their node, so rows can
 * be sorted without losing their records. Typed, cut and pasted texts arrive in onItemChanged,
 * which copies the node's record, changes one key and applies the copy as an edit step. Document
 * changes come back through documentChanged, which rebuilds, trims or empties the table.
 * m_bFilling keeps filling from being taken for editing, and m_bWriting keeps the grid from
 * rebuilding itself during its own edit.
 */
#include "ui/metadata/gridview.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMetaProperty>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "model/metadatafields.h"
#include "model/network.h"
#include "model/veloradoc.h"
#include "strings/stringids.h"
#include "ui/app/modeltext.h"
#include "ui/app/uitext.h"
#include "ui/editing/metadatastep.h"
#include "ui/widgets/prompts.h"

namespace {

// The CNetworkNode pointer, stored as void* in the name cell and the data cells of a row. A row
// number could not replace it, since sorting moves rows.
constexpr int kNodeRole = Qt::UserRole;
// For header items: the string id of the column title, or 0 when the key is not a number.
constexpr int kHeaderIdRole = Qt::UserRole + 1;
// Keys of a node's record: "159" is drawn as a check box, "155" gets the name check.
const char* const kActiveKey = "159";
const char* const kNameKey = "155";

// Gives null for a null item and also for an item without the role, whose empty QVariant converts
// to a null pointer.
CNetworkNode* nodeOfItem(const QTableWidgetItem* item)
{
    return item ? static_cast<CNetworkNode*>(item->data(kNodeRole).value<void*>()) : nullptr;
}

// The name column takes a new text only in the form "surname, given name".
class CGridDelegate : public QStyledItemDelegate {
public:
    // setItemDelegate takes no ownership, so the grid becomes the parent and deletes the delegate.
    // A parent must be non-const, hence the cast.
    CGridDelegate(const CGridView* grid) : QStyledItemDelegate(const_cast<CGridView*>(grid)), m_pGrid(grid) {}

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (m_pGrid->columnKey(index.column()) == kNameKey) {
            // The user property is the one an editor class marks as its value, "text" for a line
            // edit, so the check needs no knowledge of the editor's type.
            const QByteArray property = editor->metaObject()->userProperty().name();
            const QString text = editor->property(property.constData()).toString();
            // Returning without the base call leaves the model untouched: the cell keeps its old
            // text and no itemChanged follows.
            if (!isGridNameAccepted(toModel(text))) {
                prompts::message(editor->window(), uiText(IDS_ERR_NAMEFORMAT));
                return;
            }
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    const CGridView* m_pGrid;
};

} // namespace

CGridView::CGridView(CVeloraDoc& doc, QWidget* parent)
    : QWidget(parent), m_Doc(doc), m_pTitle(new QLabel(uiText(IDS_STATIC_TITLE), this)),
      m_pTable(new QTableWidget(this))
{
    m_pTitle->setObjectName(QStringLiteral("title"));
    m_pTable->setObjectName(QStringLiteral("grid"));
    m_pTable->setTabKeyNavigation(false); // Tab leaves the grid, the arrows move within it
    m_pTable->verticalHeader()->hide();
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setItemDelegate(new CGridDelegate(this));
    m_pTable->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pTable->horizontalHeader()->setSectionsClickable(true);
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    // The title, the column titles and four rows, whatever height the lower tabs have.
    m_pTitle->setTextFormat(Qt::PlainText);
    m_pTable->setMinimumHeight(m_pTable->horizontalHeader()->sizeHint().height()
                               + 4 * m_pTable->verticalHeader()->defaultSectionSize()
                               + 2 * m_pTable->frameWidth());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTitle);
    layout->addWidget(m_pTable, 1);
    // Emitted for changes made by code as well as by typing. That lets writeCell simply set a
    // text, and it is why ShowNetwork must raise m_bFilling.
    connect(m_pTable, &QTableWidget::itemChanged, this, &CGridView::onItemChanged);
    connect(m_pTable, &QWidget::customContextMenuRequested, this, &CGridView::showEditMenu);
    connect(m_pTable->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        const QHeaderView* header = m_pTable->horizontalHeader();
        const Qt::SortOrder order =
            header->sortIndicatorSection() == column && header->sortIndicatorOrder() == Qt::AscendingOrder
                ? Qt::DescendingOrder
                : Qt::AscendingOrder;
        // Sorts once per click. Automatic sorting stays off, so an edited cell keeps its row;
        // otherwise rows could move between two writes of one paste.
        m_pTable->sortItems(column, order);
        m_pTable->horizontalHeader()->setSortIndicator(column, order);
    });
    m_Doc.addObserver(this);
}

CGridView::~CGridView()
{
    m_Doc.removeObserver(this);
}

// Column 0 is the node name and has no key, so m_Keys is shifted by one: with 6 keys, column 1
// gives m_Keys[0], column 6 gives m_Keys[5], and 0 or 7 gives an empty string.
std::string CGridView::columnKey(int column) const
{
    return column >= 1 && column <= static_cast<int>(m_Keys.size()) ? m_Keys[column - 1] : std::string();
}

// Builds the table anew in network order, so rows sorted by a click return to that order. Called
// with the network already shown, it serves as a refresh.
void CGridView::ShowNetwork(CNetwork* network)
{
    // Must be lowered on both ways out; left raised, it would make onItemChanged ignore every
    // later edit.
    m_bFilling = true;
    m_pTable->clear();
    m_pTable->setRowCount(0);
    m_pTable->setColumnCount(0);
    m_Keys.clear();
    // Kept for a network without nodes too, so that nodeAdded recognises it and fills the grid
    // when the first node arrives.
    m_pShownNetwork = network;
    std::vector<CNetworkNode*> nodes;
    if (network)
        for (const auto& node : network->nodes())
            if (node)
                nodes.push_back(node.get());
    if (nodes.empty()) {
        m_bFilling = false;
        return;
    }
    // The first node decides the columns for all rows. A key missing from another record shows as
    // an empty cell or an unchecked box; a key found only in a later record gets no column.
    m_Keys = nodes.front()->metaData().keys();
    m_pTable->setColumnCount(static_cast<int>(m_Keys.size()) + 1);
    m_pTable->setRowCount(static_cast<int>(nodes.size()));
    m_pTable->setHorizontalHeaderItem(0, new QTableWidgetItem(QString()));
    for (size_t c = 0; c < m_Keys.size(); ++c) {
        auto* header = new QTableWidgetItem;
        // The key is the decimal identifier of its column title.
        header->setData(kHeaderIdRole, QString::fromStdString(m_Keys[c]).toUInt());
        m_pTable->setHorizontalHeaderItem(static_cast<int>(c) + 1, header);
    }
    const QBrush fixed = palette().button();
    for (size_t r = 0; r < nodes.size(); ++r) {
        CNetworkNode* node = nodes[r];
        auto* name = new QTableWidgetItem(fromModel(node->name()));
        // Without ItemIsEditable the name can be selected and copied but not typed over, and
        // writeCell refuses it too.
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        name->setBackground(fixed);
        name->setData(kNodeRole, QVariant::fromValue(static_cast<void*>(node)));
        m_pTable->setItem(static_cast<int>(r), 0, name);
        for (size_t c = 0; c < m_Keys.size(); ++c) {
            const std::string* value = node->metaData().Lookup(m_Keys[c]);
            auto* cell = new QTableWidgetItem;
            cell->setData(kNodeRole, QVariant::fromValue(static_cast<void*>(node)));
            if (m_Keys[c] == kActiveKey) {
                // The value lives in the check state and the text stays empty, so copying this
                // column yields an empty field.
                cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
                cell->setCheckState(value && isActiveValue(*value) ? Qt::Checked : Qt::Unchecked);
            } else {
                cell->setText(value ? fromModel(*value) : QString());
            }
            m_pTable->setItem(static_cast<int>(r), static_cast<int>(c) + 1, cell);
        }
    }
    relabelHeaders();
    m_pTable->resizeColumnsToContents();
    m_pTable->resizeRowsToContents();
    m_bFilling = false;
}

void CGridView::Relabel()
{
    m_pTitle->setText(uiText(IDS_STATIC_TITLE));
    m_pTable->setAccessibleName(uiText(IDS_STATIC_TITLE));
    relabelHeaders();
    // The titles of another language have other widths.
    if (m_pTable->rowCount() > 0)
        m_pTable->resizeColumnsToContents();
}

// Key "159" was stored as id 159 and is looked up in the current language; a key stored as 0 is
// shown as it is. Header items do not raise itemChanged, so no flag is needed here.
void CGridView::relabelHeaders()
{
    for (int c = 1; c < m_pTable->columnCount(); ++c)
        if (QTableWidgetItem* header = m_pTable->horizontalHeaderItem(c)) {
            const unsigned id = header->data(kHeaderIdRole).toUInt();
            header->setText(id ? uiText(id) : QString::fromStdString(columnKey(c)));
        }
}

void CGridView::onItemChanged(QTableWidgetItem* item)
{
    CNetworkNode* node = nodeOfItem(item);
    const std::string key = columnKey(item->column());
    if (m_bFilling || !node || key.empty())
        return;
    // The copy carries the other keys over and leaves the node as it is until the step is applied.
    CMetaDataOb record = node->metaData();
    if (key == kActiveKey)
        record.SetAt(key, item->checkState() == Qt::Checked ? "1" : "0");
    else
        record.SetAt(key, toModel(item->text()));
    // Typing the same text again must not put an empty step into the history.
    if (record == node->metaData())
        return;
    // Without the flag, a node change reported while the step is applied would make nodeChanged
    // rebuild the table and delete the item whose signal is still being handled.
    m_bWriting = true;
    applyEdit(m_pHistory, new CMetadataStep({m_Doc}, *node, record));
    m_bWriting = false;
}

// The way in for cut and paste. Setting a text bypasses the delegate, so the name check is
// repeated here, without a message. The check box cell is refused as not editable.
bool CGridView::writeCell(QTableWidgetItem* item, const QString& text)
{
    if (!item || !(item->flags() & Qt::ItemIsEditable) || item->column() == 0)
        return false;
    if (columnKey(item->column()) == kNameKey && !isGridNameAccepted(toModel(text)))
        return false;
    item->setText(text); // itemChanged writes it into the record
    return true;
}

void CGridView::showEditMenu(const QPoint& at)
{
    QMenu menu(this);
    menu.addAction(menuText("EDIT_CUT"), this, [this] { copySelection(true); });
    menu.addAction(menuText("EDIT_COPY"), this, [this] { copySelection(false); });
    menu.addAction(menuText("EDIT_PASTE"), this, &CGridView::pasteIntoSelection);
    menu.exec(m_pTable->viewport()->mapToGlobal(at));
}

// Takes the first selected range only. Two rows of two cells become a, tab, b, newline, c, tab, d,
// with no newline at the end. When cutting, a cell's text is read before it is emptied, and each
// emptied cell is an edit of its own.
void CGridView::copySelection(bool cut)
{
    const QList<QTableWidgetSelectionRange> ranges = m_pTable->selectedRanges();
    if (ranges.isEmpty())
        return;
    const QTableWidgetSelectionRange& range = ranges.front();
    QStringList lines;
    for (int r = range.topRow(); r <= range.bottomRow(); ++r) {
        QStringList cells;
        for (int c = range.leftColumn(); c <= range.rightColumn(); ++c) {
            QTableWidgetItem* item = m_pTable->item(r, c);
            cells << (item ? item->text() : QString());
            if (cut)
                writeCell(item, QString());
        }
        lines << cells.join(QLatin1Char('\t'));
    }
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

// The current cell is the top left corner of the pasted block. Two lines, the first with two cells
// and the second with one, pasted at row 2, column 3 go to (2,3), (2,4) and (3,3).
void CGridView::pasteIntoSelection()
{
    QTableWidgetItem* start = m_pTable->currentItem();
    if (!start)
        return;
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    for (int l = 0; l < lines.size(); ++l) {
        const QStringList cells = lines[l].split(QLatin1Char('\t'));
        // Beyond the last row or column item() gives null, which writeCell refuses, so a block
        // that is too large is cut off. A refused cell still uses up its column, and the texts
        // after it keep their places.
        for (int k = 0; k < cells.size(); ++k)
            writeCell(m_pTable->item(start->row() + l, start->column() + k), cells[k]);
    }
}

void CGridView::documentChanged(const DocumentChange& change)
{
    if (change.isNodeField()) {
        nodeChanged(*change.network, change.index);
        return;
    }
    switch (change.kind) {
    case DocumentChangeKind::NodeAdded:
        nodeAdded(*change.network, change.index);
        break;
    case DocumentChangeKind::NodeRemoved:
        nodeRemoving(*change.network, change.index, *change.node);
        break;
    case DocumentChangeKind::NetworkRemoved:
        networkRemoving(*change.network);
        break;
    case DocumentChangeKind::ContentsDeleted:
        contentsDeleting();
        break;
    default:
        break;
    }
}

// Searches by pointer, because sorting may have moved the node away from its index. Removing one
// row keeps the order of the others; the columns stay even when no row is left.
void CGridView::nodeRemoving(CNetwork& network, int, CNetworkNode& node)
{
    if (&network != m_pShownNetwork)
        return;
    for (int r = 0; r < m_pTable->rowCount(); ++r)
        if (nodeOfItem(m_pTable->item(r, 0)) == &node) {
            m_pTable->removeRow(r);
            return;
        }
}

// A full refill, since the first node of a network also brings the columns.
void CGridView::nodeAdded(CNetwork& network, int)
{
    if (&network == m_pShownNetwork)
        ShowNetwork(&network);
}

void CGridView::nodeChanged(CNetwork& network, int)
{
    // An undone or repeated step, or a renamed node: the rows again.
    if (&network == m_pShownNetwork && !m_bWriting)
        ShowNetwork(&network);
}

// Drops the network pointer together with the node pointers held in the cells.
void CGridView::networkRemoving(CNetwork& network)
{
    if (&network == m_pShownNetwork)
        ShowNetwork(nullptr);
}

void CGridView::contentsDeleting()
{
    ShowNetwork(nullptr);
}
