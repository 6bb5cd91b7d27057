#pragma once
#include <QObject>

#include "model/documentobserver.h"

class CVeloraDoc;

// Hears every change of the project and reports it once the change is complete: a burst of model
// notifications (one edit step, a load, an undo) gives one `changed` from the event loop, when the
// nodes have their new places and a removed node is gone.
class CDocumentFollower : public QObject, public CDocumentObserver {
    Q_OBJECT
public:
    explicit CDocumentFollower(CVeloraDoc& doc, QObject* parent = nullptr);
    ~CDocumentFollower() override;

    void nodeAdded(CNetwork&, int) override { schedule(); }
    void nodeRemoving(CNetwork&, int, CNetworkNode&) override { schedule(); }
    void nodeMoved(CNetwork&, int) override { schedule(); }
    void nodeChanged(CNetwork&, int) override { schedule(); }
    void networkRenamed(CNetwork&, const char*) override { schedule(); }
    void networkRemoving(CNetwork&) override { schedule(); }
    void networkAdded(CNetwork&) override { schedule(); }
    void currentNetworkChanged(CNetwork*) override { schedule(); }
    void contentsDeleting() override { schedule(); }

signals:
    void changed();

private:
    void schedule();

    CVeloraDoc& m_Doc;
    bool m_bPending = false;
};
