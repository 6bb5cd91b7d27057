/*
 * Edits the metadata record of one node in a form with a table of contacts. ShowNode splits the
 * record's strings into the fields; SaveRecord joins the fields into a copy of the record and
 * applies it as one step. The contact table is a working copy in between: adding or saving a
 * contact stores the whole record at once, while deleting one leaves that to a later save.
 * updateButtons works out from texts, selection and saved state which buttons are enabled.
 * Document changes reload or empty the form, except while it is saving itself.
 */
#include "ui/metadata/metadataview.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTableWidget>

#include "model/metadatafields.h"
#include "model/network.h"
#include "model/veloradoc.h"
#include "strings/stringids.h"
#include "ui/app/modeltext.h"
#include "ui/app/uitext.h"
#include "ui/editing/metadatastep.h"
#include "ui/widgets/accessiblename.h"
#include "ui/widgets/editcontextmenu.h"

namespace {

// Object names of the edits, indexed by Field. This table and kFieldLabels must keep the order and
// length of the enum, since loops run over both up to FieldCount.
const char* const kFieldNames[] = {"customerId", "surname", "firstName",     "street",
                                   "zipCode",    "city",    "stationAddress"};
// The 0 belongs to the city, which has no label text of its own: it stands beside the zip code,
// whose label covers both.
const unsigned kFieldLabels[] = {IDS_STATIC_CUSTOMERNAME, IDS_STATIC_LASTNAME, IDS_STATIC_FIRSTNAME,
                                 IDS_STATIC_STREET,       IDS_STATIC_PLZ,      0,
                                 IDS_STATIC_STA};

QLineEdit* newEdit(QWidget* parent, const QString& name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    installEditContextMenu(edit);
    return edit;
}

} // namespace

// The two group boxes serve as parents in later initialisers, so the class must declare them
// before the controls inside them: members are initialised in order of declaration.
CMetaDataView::CMetaDataView(CVeloraDoc& doc, QWidget* parent)
    : QWidget(parent), m_Doc(doc), m_pTitle(new QLabel(this)), m_pControllerGroup(new QGroupBox(this)),
      m_pActive(new QCheckBox(m_pControllerGroup)), m_pContactGroup(new QGroupBox(this)),
      m_pContacts(new QTableWidget(0, 2, m_pContactGroup)), m_pDescriptionLabel(new QLabel(m_pContactGroup)),
      m_pDescription(newEdit(m_pContactGroup, QStringLiteral("description"))),
      m_pAddressLabel(new QLabel(m_pContactGroup)),
      m_pAddress(newEdit(m_pContactGroup, QStringLiteral("addressOrNumber"))),
      m_pDelete(new QPushButton(m_pContactGroup)), m_pAdd(new QPushButton(m_pContactGroup)),
      m_pSave(new QPushButton(m_pContactGroup)), m_pOk(new QPushButton(this))
{
    m_pTitle->setObjectName(QStringLiteral("title"));
    m_pActive->setObjectName(QStringLiteral("active"));
    m_pContacts->setObjectName(QStringLiteral("contacts"));
    m_pDelete->setObjectName(QStringLiteral("delete"));
    m_pAdd->setObjectName(QStringLiteral("add"));
    m_pSave->setObjectName(QStringLiteral("save"));
    m_pOk->setObjectName(QStringLiteral("ok"));
    m_pOk->setDefault(true);

    // Shared by zip code and station. The pattern also matches an empty text, so either field may
    // be left blank.
    const auto digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    auto* form = new QGridLayout;
    for (int f = 0; f < FieldCount; ++f) {
        m_pLabels[f] = new QLabel(this);
        m_pEdits[f] = newEdit(f == Station ? static_cast<QWidget*>(m_pControllerGroup) : this,
                              QLatin1String(kFieldNames[f]));
        // Typing sets a field's modified flag, which updateButtons turns into an enabled OK
        // button.
        connect(m_pEdits[f], &QLineEdit::textChanged, this, &CMetaDataView::updateButtons);
    }
    m_pEdits[ZipCode]->setValidator(digits);
    m_pEdits[Station]->setValidator(digits);
    int row = 0;
    // The row number advances in the second call, so label and edit share a row. The edit spans
    // columns 1 and 2, which zip code and city divide between them below.
    for (Field f : {Customer, Surname, FirstName, Street}) {
        form->addWidget(m_pLabels[f], row, 0);
        form->addWidget(m_pEdits[f], row++, 1, 1, 2);
    }
    form->addWidget(m_pLabels[ZipCode], row, 0);
    form->addWidget(m_pEdits[ZipCode], row, 1);
    form->addWidget(m_pEdits[City], row++, 2);
    auto* controller = new QGridLayout(m_pControllerGroup);
    controller->addWidget(m_pLabels[Station], 0, 0);
    controller->addWidget(m_pEdits[Station], 0, 1);
    controller->addWidget(m_pActive, 1, 0, 1, 2);
    form->addWidget(m_pControllerGroup, row, 0, 1, 3);

    m_pContacts->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pContacts->setSelectionMode(QAbstractItemView::SingleSelection);
    // A contact is changed through the two edits and the buttons below the table, which keep the
    // remembered texts and row numbers in step. Typing into a cell would bypass them.
    m_pContacts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pContacts->setTabKeyNavigation(false); // Tab leaves the table, the arrows move within it
    m_pContacts->setShowGrid(true);
    m_pContacts->verticalHeader()->hide();
    m_pContacts->setColumnWidth(0, 150);
    m_pContacts->setColumnWidth(1, 250);
    auto* contacts = new QGridLayout(m_pContactGroup);
    contacts->addWidget(m_pContacts, 0, 0, 1, 4);
    contacts->addWidget(m_pDescriptionLabel, 1, 0);
    contacts->addWidget(m_pDescription, 1, 1, 1, 3);
    contacts->addWidget(m_pAddressLabel, 2, 0);
    contacts->addWidget(m_pAddress, 2, 1, 1, 3);
    contacts->addWidget(m_pDelete, 3, 1);
    contacts->addWidget(m_pAdd, 3, 2);
    contacts->addWidget(m_pSave, 3, 3);

    // Room for the column titles and three contacts.
    m_pContacts->setMinimumHeight(m_pContacts->horizontalHeader()->sizeHint().height()
                                  + 3 * m_pContacts->verticalHeader()->defaultSectionSize()
                                  + 2 * m_pContacts->frameWidth());

    // The form keeps the size its fields need and scrolls when the lower tabs are lower than it.
    auto* body = new QWidget;
    // The controls were created with other parents; once these layouts join the body's layout,
    // their widgets become children of the body and scroll with it.
    auto* columns = new QHBoxLayout;
    columns->addLayout(form, 1);
    columns->addWidget(m_pContactGroup, 1);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->addLayout(columns);
    bodyLayout->addWidget(m_pOk, 0, Qt::AlignRight);
    bodyLayout->addStretch(1);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("formScroll"));
    scroll->setFocusPolicy(Qt::NoFocus); // the fields take the focus, the scrolling follows
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the body widen with the view instead of staying at its size hint.
    scroll->setWidgetResizable(true);
    scroll->setWidget(body);
    m_pTitle->setTextFormat(Qt::PlainText); // a node name, not markup
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTitle);
    layout->addWidget(scroll, 1);

    // Also emitted when code changes the selection, which selectContact relies on to load the
    // edits.
    connect(m_pContacts, &QTableWidget::itemSelectionChanged, this, &CMetaDataView::onContactSelected);
    connect(m_pDescription, &QLineEdit::textChanged, this, &CMetaDataView::updateButtons);
    connect(m_pAddress, &QLineEdit::textChanged, this, &CMetaDataView::updateButtons);
    connect(m_pAdd, &QPushButton::clicked, this, &CMetaDataView::onAdd);
    connect(m_pSave, &QPushButton::clicked, this, &CMetaDataView::onSave);
    connect(m_pDelete, &QPushButton::clicked, this, &CMetaDataView::onDelete);
    connect(m_pOk, &QPushButton::clicked, this, &CMetaDataView::SaveRecord);
    m_Doc.addObserver(this);
    Relabel();
    updateButtons();
}

CMetaDataView::~CMetaDataView()
{
    // Pairs with addObserver in the constructor; the document must not notify a destroyed view.
    m_Doc.removeObserver(this);
}

void CMetaDataView::Relabel()
{
    for (int f = 0; f < FieldCount; ++f)
        if (kFieldLabels[f])
            m_pLabels[f]->setText(uiText(kFieldLabels[f]));
    m_pControllerGroup->setTitle(uiText(IDS_GB_CONTROLLER));
    m_pActive->setText(uiText(IDS_CHECK_ACTIVE));
    m_pContactGroup->setTitle(uiText(IDS_STATIC_GB_CONTACT));
    m_pContacts->setHorizontalHeaderLabels({uiText(IDS_CONTACT_LV_COL0), uiText(IDS_CONTACT_LV_COL1)});
    m_pDescriptionLabel->setText(uiText(IDS_STATIC_DESCRIPTION));
    m_pAddressLabel->setText(uiText(IDS_STATIC_ADRORNO));
    m_pDelete->setText(uiText(IDS_BUTTON_DELETE));
    m_pAdd->setText(uiText(IDS_BUTTON_ADD));
    m_pSave->setText(uiText(IDS_SAVE));
    m_pOk->setText(uiText(IDS_BTN_OK));
    // Zip code and city share one label.
    const QStringList place = uiText(IDS_STATIC_PLZ).split(QLatin1Char('/'));
    // A shared text "A/B" gives A to the zip code and B to the city. Without a slash the city gets
    // an empty text, since value() allows an index past the end. The city's 0 never reaches uiText
    // here.
    for (int f = 0; f < FieldCount; ++f)
        nameAfterLabel(m_pEdits[f],
                       f == ZipCode || f == City ? place.value(f == City ? 1 : 0) : uiText(kFieldLabels[f]));
    nameAfterLabel(m_pContacts, uiText(IDS_STATIC_GB_CONTACT));
    nameAfterLabel(m_pDescription, uiText(IDS_STATIC_DESCRIPTION));
    nameAfterLabel(m_pAddress, uiText(IDS_STATIC_ADRORNO));
}

// Back to the state without a node. The remembered texts are emptied along with the edits, so
// contactEdited gives false, and -1 in both row numbers stands for no contact taken yet, which
// turns Save and Delete off.
void CMetaDataView::clearFields()
{
    m_pContacts->setRowCount(0);
    for (QLineEdit* edit : m_pEdits)
        edit->clear();
    m_pDescription->clear();
    m_pAddress->clear();
    m_pActive->setChecked(false);
    m_pTitle->clear();
    m_strTakenDescription.clear();
    m_strTakenAddress.clear();
    m_nSelectedContact = -1;
    m_nLastContact = -1;
}

// Loads the form from the node, replacing input not yet saved; null leaves it empty. setText
// resets a field's modified flag, so loading does not count as editing.
void CMetaDataView::ShowNode(CNetworkNode* node)
{
    // Must come before clearFields: emptying the table can drop a selection, and onContactSelected
    // would then run on a half-cleared form. With the signal blocked, the buttons are updated
    // explicitly at the end.
    const QSignalBlocker block(m_pContacts);
    clearFields();
    m_pShownNode = node;
    if (node) {
        const CMetaDataOb& record = node->metaData();
        m_pEdits[Customer]->setText(fromModel(record.value("154")));
        // Name, address and contacts are each one string in the record. The split functions used
        // here and the join functions in SaveRecord must stay counterparts, or loading and saving
        // would alter the record.
        const PersonName name = splitName(record.value("155"));
        m_pEdits[Surname]->setText(fromModel(name.surname));
        m_pEdits[FirstName]->setText(fromModel(name.firstName));
        const PostalAddress address = splitAddress(record.value("157"));
        m_pEdits[Street]->setText(fromModel(address.street));
        m_pEdits[ZipCode]->setText(fromModel(address.zipCode));
        m_pEdits[City]->setText(fromModel(address.city));
        m_pEdits[Station]->setText(fromModel(record.value("158")));
        m_pActive->setChecked(isActiveValue(record.value("159")));
        for (const ContactEntry& contact : splitContacts(record.value("156"))) {
            const int row = m_pContacts->rowCount();
            m_pContacts->insertRow(row);
            setContactRow(row, fromModel(contact.description), fromModel(contact.address));
        }
        m_pTitle->setText(fromModel(node->name()));
    }
    updateButtons();
}

// Builds a record from the form and applies it if it differs. Contacts come from the table, so a
// text typed into the description or address edit counts only once a button has put it into a row.
void CMetaDataView::SaveRecord()
{
    if (!m_pShownNode)
        return;
    const auto text = [this](Field f) { return toModel(m_pEdits[f]->text()); };
    // Starting from the node's record preserves keys for which the form has no field.
    CMetaDataOb record = m_pShownNode->metaData();
    record.SetAt("159", m_pActive->isChecked() ? "1" : "0");
    record.SetAt("154", text(Customer));
    record.SetAt("155", joinName({text(Surname), text(FirstName)}));
    record.SetAt("158", text(Station));
    std::vector<ContactEntry> contacts;
    contacts.reserve(static_cast<std::size_t>(m_pContacts->rowCount()));
    // Both items must exist, as they are used without a null check; inserted rows get them through
    // setContactRow.
    for (int row = 0; row < m_pContacts->rowCount(); ++row)
        contacts.push_back(
            {toModel(m_pContacts->item(row, 0)->text()), toModel(m_pContacts->item(row, 1)->text())});
    record.SetAt("156", joinContacts(contacts));
    record.SetAt("157", joinAddress({text(Street), text(ZipCode), text(City)}));
    // An unchanged record makes no step, yet the flags below are still reset, so OK turns off
    // either way.
    if (!(record == m_pShownNode->metaData())) {
        // Keeps nodeChanged from reloading the form while the step is applied, which would lose
        // the selected contact and the texts in its edits.
        m_bSaving = true;
        applyEdit(m_pHistory, new CMetadataStep({m_Doc}, *m_pShownNode, record));
        m_bSaving = false;
    }
    for (QLineEdit* edit : m_pEdits)
        edit->setModified(false);
    m_bRecordSaved = true;
    updateButtons();
}

// Replaces both items of a row, which must have been inserted before.
void CMetaDataView::setContactRow(int row, const QString& description, const QString& address)
{
    m_pContacts->setItem(row, 0, new QTableWidgetItem(description));
    m_pContacts->setItem(row, 1, new QTableWidgetItem(address));
}

// Ignores a row out of range, which covers row 0 of an empty table after a deletion. Selecting
// runs onContactSelected, so the row's cells must be filled first.
void CMetaDataView::selectContact(int row)
{
    if (row < 0 || row >= m_pContacts->rowCount())
        return;
    m_pContacts->selectRow(row);
    m_pContacts->scrollToItem(m_pContacts->item(row, 0));
}

// Loads the selected contact into the edits and remembers its texts for contactEdited to compare
// with. When the selection is cleared, texts and row numbers stay, so typed input is not lost.
void CMetaDataView::onContactSelected()
{
    const QList<QTableWidgetItem*> items = m_pContacts->selectedItems();
    if (!items.isEmpty()) {
        const int row = items.front()->row();
        m_nSelectedContact = row;
        m_nLastContact = row;
        m_strTakenDescription = m_pContacts->item(row, 0)->text();
        m_strTakenAddress = m_pContacts->item(row, 1)->text();
        m_pDescription->setText(m_strTakenDescription);
        m_pAddress->setText(m_strTakenAddress);
    }
    updateButtons();
}

// Appends the contact, so with 3 rows the new one gets index 3, and stores the record at once.
void CMetaDataView::onAdd()
{
    const int row = m_pContacts->rowCount();
    m_pContacts->insertRow(row);
    setContactRow(row, m_pDescription->text(), m_pAddress->text());
    m_pContacts->clearSelection();
    // Makes the new row's texts the remembered ones. The edits then equal them, and Add stays off
    // until something else is typed.
    selectContact(row);
    m_nLastContact = row;
    SaveRecord();
}

// Overwrites the selected contact or, with none selected, inserts a new one; either way the record
// is stored at once.
void CMetaDataView::onSave()
{
    const QString description = m_pDescription->text();
    const QString address = m_pAddress->text();
    int row = m_pContacts->selectedItems().isEmpty() ? -1 : m_pContacts->selectedItems().front()->row();
    if (row >= 0) {
        setContactRow(row, description, address);
        // The row is selected already, so no selection signal will refresh the remembered texts.
        m_strTakenDescription = description;
        m_strTakenAddress = address;
    } else {
        // With 0 or 1 rows the new contact gets index 0; with 3 rows it gets index 2 and the
        // former last one moves to 3.
        row = m_pContacts->rowCount() < 2 ? 0 : m_pContacts->rowCount() - 1;
        m_pContacts->insertRow(row);
        setContactRow(row, description, address);
        selectContact(row);
    }
    m_pContacts->scrollToItem(m_pContacts->item(row, 0));
    SaveRecord();
}

// Takes the contact out of the table only; the node's record follows with the next SaveRecord.
void CMetaDataView::onDelete()
{
    const int row = std::max(m_nSelectedContact, m_nLastContact);
    if (row >= 0 && row < m_pContacts->rowCount())
        m_pContacts->removeRow(row);
    m_pDescription->clear();
    m_pAddress->clear();
    // Deleting row 2 of 3 leaves 2 rows and gives 1. An empty table gives 0, not -1, and
    // selectContact then does nothing.
    const int last = std::max(m_pContacts->rowCount() - 1, 0);
    selectContact(last);
    m_nSelectedContact = last;
    m_nLastContact = last;
    // The node still has the deleted contact, so OK must be enabled although no field was typed
    // into.
    m_bRecordSaved = false;
    updateButtons();
}

bool CMetaDataView::contactEdited() const
{
    return m_pDescription->text() != m_strTakenDescription || m_pAddress->text() != m_strTakenAddress;
}

void CMetaDataView::updateButtons()
{
    const bool edited = contactEdited();
    // A difference alone is not enough: after both edits are emptied there is nothing to add.
    m_pAdd->setEnabled(edited && (!m_pDescription->text().isEmpty() || !m_pAddress->text().isEmpty()));
    // Needs a contact taken since the node was loaded, but not a current selection; onSave handles
    // both cases.
    m_pSave->setEnabled(edited && m_nLastContact != -1);
    m_pDelete->setEnabled(!m_pContacts->selectedItems().isEmpty() && m_nSelectedContact != -1);
    const bool modified = std::any_of(std::begin(m_pEdits), std::end(m_pEdits),
                                      [](const QLineEdit* e) { return e->isModified(); });
    m_pOk->setEnabled(!m_bRecordSaved || modified);
}

void CMetaDataView::documentChanged(const DocumentChange& change)
{
    if (change.isNodeField()) {
        nodeChanged(*change.network, change.index);
        return;
    }
    switch (change.kind) {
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

// Lets go of the node when it is the one shown; other nodes do not concern the form.
void CMetaDataView::nodeRemoving(CNetwork&, int, CNetworkNode& node)
{
    if (&node == m_pShownNode)
        ShowNode(nullptr);
}

// Reloading replaces input not yet saved. Changes to other nodes are filtered out by comparing the
// node at this index with the shown one.
void CMetaDataView::nodeChanged(CNetwork& network, int index)
{
    // An undone or repeated step: the form shows the node as it is now.
    if (!m_bSaving && m_pShownNode && network.node(index) == m_pShownNode)
        ShowNode(m_pShownNode);
}

// Asks the shown node for its network, so this notice must arrive while the node still exists.
void CMetaDataView::networkRemoving(CNetwork& network)
{
    if (m_pShownNode && m_pShownNode->network() == &network)
        ShowNode(nullptr);
}

void CMetaDataView::contentsDeleting()
{
    ShowNode(nullptr);
}
