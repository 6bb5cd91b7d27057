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

    // Any change of the project but the modified flag.
    void documentChanged(const DocumentChange& change) override
    {
        if (change.kind != DocumentChangeKind::Modified)
            schedule();
    }

signals:
    void changed();

private:
    void schedule();

    CVeloraDoc& m_Doc;
    bool m_bPending = false;
};
