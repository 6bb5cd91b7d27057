/*
 * Merges bursts of document notifications into one queued signal, observing the document for
 * exactly its own lifetime.
 */
#include "ui/widgets/documentfollower.h"

#include "model/veloradoc.h"

CDocumentFollower::CDocumentFollower(CVeloraDoc& doc, QObject* parent) : QObject(parent), m_Doc(doc)
{
    m_Doc.addObserver(this);
}

CDocumentFollower::~CDocumentFollower()
{
    m_Doc.removeObserver(this);
}

void CDocumentFollower::schedule()
{
    if (m_bPending)
        return;
    m_bPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before emitting, so a change made by a receiver schedules another signal.
            m_bPending = false;
            emit changed();
        },
        Qt::QueuedConnection);
}
