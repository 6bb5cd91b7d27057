#include "ui/editing/edithistory.h"

#include <QAction>
#include <QKeySequence>

#include "model/network.h"
#include "model/veloradoc.h"
#include "ui/app/uitext.h"
#include "ui/editing/deletenodesstep.h"
#include "ui/editing/movenodestep.h"
#include "ui/editing/nodevaluestep.h"
#include "ui/editing/placenodestep.h"

namespace {

// The entry's text: "Undo <step>" while there is a step, the plain entry otherwise. A "&" in a
// node name is no mnemonic.
QString entryText(const char* plain, const char* withStep, const QString& step)
{
    if (step.isEmpty())
        return menuText(plain);
    QString name = step;
    name.replace(QLatin1Char('&'), QLatin1String("&&"));
    return stepText(withStep, name);
}

void setPrompt(QAction* action, const char* prompt)
{
    const QString text = uiTextByName(prompt);
    action->setStatusTip(text.section(QLatin1Char('\n'), 0, 0));
    action->setToolTip(text.section(QLatin1Char('\n'), 1, 1));
}

} // namespace

CEditHistory::CEditHistory(CVeloraDoc& doc, QObject* parent)
    : QObject(parent), m_Target{doc}, m_pUndo(new QAction(this)), m_pRedo(new QAction(this))
{
    m_pUndo->setObjectName(QStringLiteral("EDIT_UNDO"));
    m_pUndo->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Z"))});
    m_pRedo->setObjectName(QStringLiteral("EDIT_REDO"));
    m_pRedo->setShortcuts(
        {QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))});
    connect(m_pUndo, &QAction::triggered, this, [this] {
        if (!m_bBlocked)
            undo();
    });
    connect(m_pRedo, &QAction::triggered, this, [this] {
        if (!m_bBlocked)
            redo();
    });
    connect(&m_Stack, &QUndoStack::indexChanged, this, &CEditHistory::updateActions);
    connect(&m_Stack, &QUndoStack::cleanChanged, this, [this](bool clean) {
        const bool before = m_bFollowingStack;
        m_bFollowingStack = true;
        m_Target.doc.SetModifiedFlag(!clean);
        m_bFollowingStack = before;
    });
    doc.addObserver(this);
    relabel();
}

CEditHistory::~CEditHistory()
{
    m_Target.doc.removeObserver(this);
}

void CEditHistory::step(const std::function<void()>& change)
{
    const bool before = m_bStepping;
    m_bStepping = true;
    change();
    m_bStepping = before;
}

void CEditHistory::push(QUndoCommand* edit)
{
    // Nothing changes while a run reads the network: the edit is dropped unapplied.
    if (m_bBlocked) {
        delete edit;
        return;
    }
    step([&] { m_Stack.push(edit); });
}

void CEditHistory::pushForRun(QUndoCommand* edit)
{
    step([&] { m_Stack.push(edit); });
}

void CEditHistory::undo()
{
    step([this] { m_Stack.undo(); });
}

void CEditHistory::redo()
{
    step([this] { m_Stack.redo(); });
}

void CEditHistory::relabel()
{
    setPrompt(m_pUndo, "MYID_EDIT_UNDO");
    setPrompt(m_pRedo, "MYID_EDIT_REDO");
    updateActions();
}

void CEditHistory::setBlocked(bool blocked)
{
    if (m_bBlocked == blocked)
        return;
    m_bBlocked = blocked;
    updateActions();
}

void CEditHistory::updateActions()
{
    m_pUndo->setText(
        entryText("EDIT_UNDO", "EDIT_UNDO_STEP", m_Stack.canUndo() ? m_Stack.undoText() : QString()));
    m_pRedo->setText(
        entryText("EDIT_REDO", "EDIT_REDO_STEP", m_Stack.canRedo() ? m_Stack.redoText() : QString()));
    m_pUndo->setEnabled(m_Stack.canUndo() && !m_bBlocked);
    m_pRedo->setEnabled(m_Stack.canRedo() && !m_bBlocked);
}

void CEditHistory::documentChanged(const DocumentChange& change)
{
    switch (change.kind) {
    case DocumentChangeKind::Modified:
        modifiedChanged(change.modified);
        break;
    case DocumentChangeKind::ContentsDeleted:
        contentsDeleting();
        break;
    case DocumentChangeKind::NodeRemoved:
        nodeRemoving(*change.network, change.index, *change.node);
        break;
    case DocumentChangeKind::NetworkRemoved:
        networkRemoving(*change.network);
        break;
    default:
        break;
    }
}

void CEditHistory::modifiedChanged(bool modified)
{
    // Saved: the steps stay and this state is the saved one. A load has already started the
    // history afresh, when the old contents went.
    if (!modified && !m_bFollowingStack)
        m_Stack.setClean();
}

void CEditHistory::contentsDeleting()
{
    // The steps refer to the networks about to go (close, New, open, results brought in).
    m_Stack.clear();
}

void CEditHistory::nodeRemoving(CNetwork&, int, CNetworkNode&)
{
    // A node destroyed outside the history (results brought in): the steps must not refer to it.
    if (!m_bStepping)
        m_Stack.clear();
}

void CEditHistory::networkRemoving(CNetwork&)
{
    if (!m_bStepping)
        m_Stack.clear();
}

CNetworkNode* CEditHistory::PlaceNode(CVeloraDoc&, CNetwork& network, int index, const MarkerPosition& at)
{
    if (m_bBlocked)
        return nullptr;
    auto* place = new CPlaceNodeStep(m_Target, network, index, at);
    push(place);
    return place->node();
}

void CEditHistory::MoveNode(CVeloraDoc&, CNetworkNode& node, CNetwork& network, const MarkerPosition& at)
{
    // A page report that repeats the node's place is no step.
    if (node.latitude() == at.latitude && node.longitude() == at.longitude && node.worldX() == at.worldX
        && node.worldY() == at.worldY && node.network() == &network)
        return;
    push(new CMoveNodeStep(m_Target, node, network, at));
}

void CEditHistory::DeleteNode(CVeloraDoc&, CNetwork& network, int index)
{
    if (CNetworkNode* node = network.node(index)) {
        push(new CDeleteNodesStep(m_Target, {node}));
        return;
    }
    // An empty entry has no marker to bring back: it just goes.
    m_Target.doc.RemoveNode(network, index);
}

void CEditHistory::ToggleNodeType(CVeloraDoc&, CNetworkNode& node)
{
    push(new CNodeValueStep(m_Target, CNodeValueStep::Field::Aggregation, {&node},
                            node.aggregation() ? 0 : 1));
}
