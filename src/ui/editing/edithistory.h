#pragma once
#include <QObject>
#include <QUndoStack>
#include <functional>

#include "map/mapedits.h"
#include "model/documentobserver.h"
#include "ui/editing/edittarget.h"

class QAction;

// The project's edit history: every change to the model is one step on its undo stack, whichever
// pane or map makes it. The modified flag follows the stack (undoing back to the saved state
// clears it); a save keeps the steps and marks its state as the saved one, while opening, New and
// loading results start the history afresh. It also carries
// the planning map's changes into steps, and owns the Edit menu's Undo and Redo entries.
class CEditHistory : public QObject, public CDocumentObserver, public CMapEdits {
    Q_OBJECT
public:
    explicit CEditHistory(CVeloraDoc& doc, QObject* parent = nullptr);
    ~CEditHistory() override;

    EditTarget target() const { return m_Target; }
    const QUndoStack& stack() const { return m_Stack; }

    // Applies the edit and keeps it as the newest step; while blocked the edit is dropped.
    void push(QUndoCommand* edit);
    // The one change a starting run makes to the network it is about to read (the first node
    // taken as aggregation node): applied even though edits are blocked for the run.
    void pushForRun(QUndoCommand* edit);
    void undo();
    void redo();

    QAction* undoAction() const { return m_pUndo; }
    QAction* redoAction() const { return m_pRedo; }
    // The entries' texts in the current language, naming the step they take back or repeat.
    void relabel();
    // No edit, undo or redo while a simulation runs or the planning page is busy.
    void setBlocked(bool blocked);
    bool blocked() const { return m_bBlocked; }

    // CDocumentObserver
    void documentChanged(const DocumentChange& change) override;

    // CMapEdits: the planning page's changes as steps.
    CNetworkNode* PlaceNode(CVeloraDoc& doc, CNetwork& network, int index, const MarkerPosition& at) override;
    void MoveNode(CVeloraDoc& doc, CNetworkNode& node, CNetwork& network, const MarkerPosition& at) override;
    void DeleteNode(CVeloraDoc& doc, CNetwork& network, int index) override;
    void ToggleNodeType(CVeloraDoc& doc, CNetworkNode& node) override;

private:
    // The changes followed here.
    void modifiedChanged(bool modified);
    void contentsDeleting();
    void nodeRemoving(CNetwork& network, int index, CNetworkNode& node);
    void networkRemoving(CNetwork& network);

    void updateActions();
    // Runs a change of the stack; model changes meanwhile are its own.
    void step(const std::function<void()>& change);

    EditTarget m_Target;
    QUndoStack m_Stack;
    QAction* m_pUndo;
    QAction* m_pRedo;
    bool m_bBlocked = false;
    bool m_bFollowingStack = false; // the modified flag changes because the stack's clean state did
    bool m_bStepping = false;       // a step is being applied, undone or repeated
};
