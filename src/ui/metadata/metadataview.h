#pragma once
#include <QWidget>

#include "model/documentobserver.h"

class CEditHistory;
class CVeloraDoc;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The node form: one node's customer record in separate fields, written back into the record
// on OK and whenever a contact is added or saved. It forgets a node that is deleted.
class CMetaDataView : public QWidget, public CDocumentObserver {
    Q_OBJECT
public:
    explicit CMetaDataView(CVeloraDoc& doc, QWidget* parent = nullptr);
    ~CMetaDataView() override;

    // Shows the record of `node`; null empties the form.
    void ShowNode(CNetworkNode* node);
    void Relabel();
    // Writes the fields into the shown node's record.
    void SaveRecord();

    CNetworkNode* shownNode() const { return m_pShownNode; }
    // Saving becomes a step of this history; without one, the record is written directly.
    void setEditHistory(CEditHistory* history) { m_pHistory = history; }

    // CDocumentObserver
    void documentChanged(const DocumentChange& change) override;

private:
    // The changes followed here.
    void nodeRemoving(CNetwork& network, int index, CNetworkNode& node);
    void nodeChanged(CNetwork& network, int index);
    void networkRemoving(CNetwork& network);
    void contentsDeleting();

    enum Field { Customer, Surname, FirstName, Street, ZipCode, City, Station, FieldCount };

    void clearFields();
    void onContactSelected();
    void onAdd();
    void onSave();
    void onDelete();
    void selectContact(int row);
    void setContactRow(int row, const QString& description, const QString& address);
    bool contactEdited() const;
    void updateButtons();

    CVeloraDoc& m_Doc;
    CNetworkNode* m_pShownNode = nullptr;
    CEditHistory* m_pHistory = nullptr;
    bool m_bSaving = false;
    bool m_bRecordSaved = false;
    int m_nSelectedContact = -1;
    int m_nLastContact = -1;
    // The two contact edits as last taken from or into the list.
    QString m_strTakenDescription;
    QString m_strTakenAddress;

    QLabel* m_pTitle;
    QLabel* m_pLabels[FieldCount];
    QLineEdit* m_pEdits[FieldCount];
    QGroupBox* m_pControllerGroup;
    QCheckBox* m_pActive;
    QGroupBox* m_pContactGroup;
    QTableWidget* m_pContacts;
    QLabel* m_pDescriptionLabel;
    QLineEdit* m_pDescription;
    QLabel* m_pAddressLabel;
    QLineEdit* m_pAddress;
    QPushButton* m_pDelete;
    QPushButton* m_pAdd;
    QPushButton* m_pSave;
    QPushButton* m_pOk;
};
