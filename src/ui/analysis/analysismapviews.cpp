/*
 * Answers the analysis pane's questions about the map views and hands networks to the analysis
 * map. That view is asked for anew through the supplied functions on each call, so no pointer to
 * it is kept here. From construction to destruction the object observes the document, and it
 * detaches the network from the view when the document reports a removal or the deletion of its
 * contents.
 */
#include "ui/analysis/analysismapviews.h"

#include "map/mapview.h"
#include "model/veloradoc.h"

CAnalysisMapViews::CAnalysisMapViews(CVeloraDoc& doc, CIEView& planning, ViewSource existing,
                                     ViewSource create, std::function<void()> showTab)
    : m_Doc(doc), m_Planning(planning), m_Existing(std::move(existing)), m_Create(std::move(create)),
      m_ShowTab(std::move(showTab))
{
    m_Doc.addObserver(this);
}

CAnalysisMapViews::~CAnalysisMapViews()
{
    m_Doc.removeObserver(this);
}

bool CAnalysisMapViews::isPageLoaded() const
{
    const CIEView* analysis = m_Existing();
    return analysis ? analysis->pageLoaded() : m_Planning.pageLoaded();
}

bool CAnalysisMapViews::hasAnalysisView() const
{
    return m_Existing() != nullptr;
}

CNetwork* CAnalysisMapViews::attachedNetwork() const
{
    const CIEView* analysis = m_Existing();
    return analysis ? analysis->attachedNetwork().get() : nullptr;
}

void CAnalysisMapViews::showOnAnalysisMap(CNetwork& network)
{
    // The result is used without a null check, so the supplied function must return a view.
    CIEView* view = m_Create();
    // The project owns the network; the view only refers to it.
    view->setAttachedNetwork(std::shared_ptr<CNetwork>(&network, [](CNetwork*) {}));
    m_ShowTab();
    if (view->pageLoaded())
        view->SyncMarkers(); // which lets the pane list the results and show the first row
}

void CAnalysisMapViews::documentChanged(const DocumentChange& change)
{
    switch (change.kind) {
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

void CAnalysisMapViews::networkRemoving(CNetwork& network)
{
    // Compared by address, so removing some other network leaves the shown one attached.
    if (CIEView* view = m_Existing(); view && view->attachedNetwork().get() == &network)
        view->setAttachedNetwork(nullptr);
}

void CAnalysisMapViews::contentsDeleting()
{
    // Every network goes here, so no comparison is needed.
    if (CIEView* view = m_Existing())
        view->setAttachedNetwork(nullptr);
}
