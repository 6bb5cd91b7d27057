#include "ui/frame/planningoverlays.h"

#include "display/resultdisplay.h"
#include "model/veloradoc.h"
#include "ui/analysis/resultsbar.h"
#include "ui/frame/mainframe.h"
#include "ui/frame/navigationpane.h"
#include "ui/simulation/loadcontroller.h"
#include "ui/widgets/documentfollower.h"

CPlanningOverlays::CPlanningOverlays(CMainFrame& frame, CLoadController& load)
    : QObject(&frame), m_Frame(frame), m_Load(load)
{
    setObjectName(QStringLiteral("PlanningOverlays"));
    // Whoever sends the planning map links replaces what it showed; the analysis pane's requests
    // reach the map through the frame first, so its own mark comes last.
    connect(&frame, &CMainFrame::planningMapShowLinks, this, [this] { m_bAnalysisLinks = false; });
    connect(&frame, &CMainFrame::planningMapClearLinks, this, [this] { m_bAnalysisLinks = false; });
    connect(frame.resultsBar(), &CResultsBar::planningMapShowLinks, this,
            [this] { m_bAnalysisLinks = true; });
    auto* follower = new CDocumentFollower(frame.document(), this);
    connect(follower, &CDocumentFollower::changed, this, &CPlanningOverlays::followDocument);
    connect(frame.navigationPane(), &CNavigationPane::activeCategoryChanged, this,
            &CPlanningOverlays::followCategory);
}

void CPlanningOverlays::followDocument()
{
    // Routes and comparison lines were drawn from the network as it was.
    if (m_bAnalysisLinks)
        clearAnalysisLinks();
    m_Load.refreshLoad();
}

void CPlanningOverlays::followCategory(int index)
{
    const CMainFrame::Category category = m_Frame.categoryOf(index);
    if (category != CMainFrame::Category::Analysis && m_bAnalysisLinks)
        clearAnalysisLinks();
    if (category != CMainFrame::Category::Simulation)
        m_Load.clearLoad();
}

void CPlanningOverlays::clearAnalysisLinks()
{
    // The links go; the markers show the project's aggregation flags again.
    emit m_Frame.planningMapShowLinks(flaggedMarkingRequest(m_Frame.document().existingCurrentNetwork()),
                                      std::nullopt);
}
