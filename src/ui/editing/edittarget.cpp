/*
 * Helpers shared by the edit steps: finding the shown network and a node's index, building step
 * names, and applying a step with or without a history.
 */
#include "ui/editing/edittarget.h"

#include <QUndoCommand>
#include <memory>
#include <vector>

#include "model/network.h"
#include "model/veloradoc.h"
#include "ui/app/modeltext.h"
#include "ui/app/uitext.h"
#include "ui/editing/edithistory.h"

CNetwork* EditTarget::shownNetwork() const
{
    return doc.existingCurrentNetwork();
}

int indexOfNode(const CNetwork& network, const CNetworkNode& node)
{
    // Compares addresses, so a different node with equal values does not match.
    for (int i = 0; i < network.nodeCount(); ++i)
        if (network.node(i) == &node)
            return i;
    return -1;
}

QString stepText(const char* name, const QString& argument)
{
    QString text = uiTextByName(name);
    text.replace(QLatin1String("%s"), argument);
    return text;
}

QString nodesText(int count, const CNetworkNode* first)
{
    // One node without a pointer to it still gets the count text.
    if (count == 1 && first)
        return fromModel(first->name());
    return stepText("EDIT_STEP_NODE_COUNT", QString::number(count));
}

void applyEdit(CEditHistory* history, QUndoCommand* step)
{
    // push takes ownership, and deletes the step unapplied while the history is blocked.
    if (history) {
        history->push(step);
        return;
    }
    // Without a history the step is freed after its single redo, along with anything it took out,
    // so it cannot be undone.
    std::unique_ptr<QUndoCommand> once(step);
    once->redo();
}
