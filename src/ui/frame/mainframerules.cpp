// How the main window's parts behave together: category and tab switches and the warning.
#include "display/resultdisplay.h"
#include "map/mapview.h"
#include "model/veloradoc.h"
#include "strings/stringids.h"
#include "ui/configuration/networksbar.h"
#include "ui/frame/filecommands.h"
#include "ui/frame/mainframe.h"
#include "ui/frame/navigationpane.h"
#include "ui/frame/tabview.h"
#include "ui/metadata/gridview.h"
#include "ui/metadata/metadataview.h"
#include "ui/simulation/repaircontroller.h"
#include "ui/simulation/runcontroller.h"
#include "ui/simulation/warningbar.h"
#include "ui/simulation/warningtitle.h"
#include "ui/widgets/previewpane.h"

void CMainFrame::onCategoryChanged(int index)
{
    const int output = m_pBottomView->indexOf(m_pOutput);
    switch (categoryOf(index)) {
    case Category::Simulation:
        // The planner is asked to save, but the answer does not stop the switch.
        m_pFileCommands->SaveModified();
        m_pBottomView->setCurrentIndex(output);
        m_pTopView->setCurrentIndex(PlanningMapTab);
        m_pTopView->setCaptionId(m_pPlanningMap, IDS_SIMULATIONBARTITLE);
        m_nPreviousCategory = PrevSimulation;
        break;
    case Category::Analysis:
        m_pBottomView->setCurrentIndex(output);
        if (m_pTopView->count() > AnalysisMapTab)
            m_pTopView->setCurrentIndex(AnalysisMapTab);
        // Here the planning map shows what a DI-file says of the running network; the analysis
        // map beside it keeps the pane's own title.
        m_pTopView->setCaptionId(m_pPlanningMap, IDS_RESULTSBAR_PLANNINGMAP);
        m_nPreviousCategory = PrevAnalysis;
        break;
    case Category::Configuration:
        if ((m_nPreviousCategory == PrevSimulation || m_nPreviousCategory == PrevWarning)
            && m_pRuns->resultRows() > 0) {
            // Back to planning: the result links go, the flagged aggregation nodes stay marked.
            emit planningMapShowLinks(flaggedMarkingRequest(m_Doc.cachedCurrentNetwork()), std::nullopt);
        }
        emit configurationSelectionShown();
        m_pTopView->setCurrentIndex(PlanningMapTab);
        m_pTopView->setCaptionId(m_pPlanningMap, IDS_NETWORKBARTITLE);
        m_nPreviousCategory = PrevConfiguration;
        break;
    case Category::Warning:
        m_pBottomView->setCurrentIndex(output);
        m_pTopView->setCurrentIndex(PlanningMapTab);
        m_pTopView->setCaptionId(m_pPlanningMap, IDS_WARNINGBARTITLE);
        m_nPreviousCategory = PrevWarning;
        break;
    case Category::None:
        break;
    }
    m_pNavigation->relabel();
    refreshCommandStates();
}

void CMainFrame::onLowerTabChanged(int index)
{
    QWidget* page = m_pBottomView->widget(index);
    if (page == m_pGridView) {
        if (CNetwork* network = m_Doc.existingCurrentNetwork())
            m_pGridView->ShowNetwork(network);
    } else if (page == m_pMetaDataView) {
        // The node form is for one selected node only; anything else leaves it disabled.
        CNetworkNode* node = m_pNetworksBar->singleSelectedNode();
        m_pMetaDataView->setEnabled(node != nullptr);
        if (node)
            m_pMetaDataView->ShowNode(node);
    }
    emit lowerTabShown(page);
}

void CMainFrame::onUpperTabChanged(int)
{
    m_pOutput->render();
}

void CMainFrame::onRobustnessWarning(const COutputEntryList& explanation)
{
    if (!m_pWarning) {
        // Created at the first warning and kept, hidden between warnings, until the window goes.
        m_pWarning = new CWarningBar(m_pNavigation);
        m_pWarning->setObjectName(QStringLiteral("WarningBar"));
        addCategoryPane(m_pWarning, Category::Warning, IDS_WARNINGBARTITLE, IDS_WARNING);
        connect(m_pWarning, &CWarningBar::answered, m_pRuns, &CRunController::warningAnswer);
        auto* repairs = new CRepairController(m_Doc, *m_pHistory, *m_pRuns, *m_pPlanningMap, *this, this);
        connect(this, &CMainFrame::languageChanged, repairs, &CRepairController::drop);
        repairs->attach(*m_pWarning);
    }
    const int warning = m_pNavigation->indexOf(m_pWarning);
    for (int i = 0; i < m_pNavigation->count(); ++i)
        m_pNavigation->setCategoryVisible(i, i == warning);
    m_pNavigation->setActiveCategory(warning);
    m_pWarning->setExplanation(explanation);
    m_pWarning->relabel();
    m_pWarning->title()->startAnimation();
    updateGeometry();
}

void CMainFrame::onWarningAnswered()
{
    if (!m_pWarning)
        return;
    m_pWarning->title()->stopAnimation();
    const int warning = m_pNavigation->indexOf(m_pWarning);
    for (int i = 0; i < m_pNavigation->count(); ++i)
        m_pNavigation->setCategoryVisible(i, i != warning);
    activateCategory(m_pWarning->continueAnswer() == 1 ? Category::Simulation : Category::Configuration);
    m_pNavigation->setCategoryVisible(warning, false);
    update();
}
