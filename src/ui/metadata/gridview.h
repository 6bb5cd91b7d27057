#pragma once
#include <QWidget>
#include <string>
#include <vector>

#include "model/documentobserver.h"

class CEditHistory;
class CVeloraDoc;
class QLabel;
class QTableWidget;
class QTableWidgetItem;

// The metadata grid: one row per node of a network with the node name in the fixed first
// column and one column per record key. Edits go straight into the node's record.
class CGridView : public QWidget, public CDocumentObserver {
    Q_OBJECT
public:
    explicit CGridView(CVeloraDoc& doc, QWidget* parent = nullptr);
    ~CGridView() override;

    // Shows every node of `network`; null or a network without nodes leaves the grid empty.
    void ShowNetwork(CNetwork* network);
    void Relabel();

    CNetwork* shownNetwork() const { return m_pShownNetwork; }
    QTableWidget* table() const { return m_pTable; }
    // The record key of a data column (1 and up).
    std::string columnKey(int column) const;
    // Cell edits become steps of this history; without one, they are written directly.
    void setEditHistory(CEditHistory* history) { m_pHistory = history; }

    // CDocumentObserver
    void documentChanged(const DocumentChange& change) override;

private:
    // The changes followed here.
    void nodeAdded(CNetwork& network, int index);
    void nodeRemoving(CNetwork& network, int index, CNetworkNode& node);
    void nodeChanged(CNetwork& network, int index);
    void networkRemoving(CNetwork& network);
    void contentsDeleting();

    void relabelHeaders();
    void onItemChanged(QTableWidgetItem* item);
    // Writes a text into an editable data cell, with the name check; false when refused.
    bool writeCell(QTableWidgetItem* item, const QString& text);
    void showEditMenu(const QPoint& at);
    void copySelection(bool cut);
    void pasteIntoSelection();

    CVeloraDoc& m_Doc;
    CNetwork* m_pShownNetwork = nullptr;
    std::vector<std::string> m_Keys;
    CEditHistory* m_pHistory = nullptr;
    bool m_bFilling = false;
    bool m_bWriting = false; // the grid's own edit: its cells show the new text already
    QLabel* m_pTitle;
    QTableWidget* m_pTable;
};
