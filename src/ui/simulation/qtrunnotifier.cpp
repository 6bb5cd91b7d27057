#include "ui/simulation/qtrunnotifier.h"

#include <QThread>

#include "display/robustnesstext.h"
#include "engine/robustness.h"
#include "model/network.h"
#include "strings/localizedstring.h"
#include "ui/editing/edithistory.h"
#include "ui/editing/nodevaluestep.h"
#include "ui/frame/mainframe.h"
#include "ui/simulation/chooseaggnode.h"
#include "ui/simulation/runcontroller.h"
#include "ui/widgets/previewpane.h"
#include "ui/widgets/prompts.h"

CQtRunNotifier::CQtRunNotifier(CMainFrame& frame, CRunController& runs) : m_Frame(frame), m_Runs(runs) {}

template <typename F> void CQtRunNotifier::post(F&& call)
{
    QMetaObject::invokeMethod(&m_Frame, std::forward<F>(call), Qt::QueuedConnection);
}

template <typename F> void CQtRunNotifier::wait(F&& call)
{
    // Called on the window's own thread (a run started there in a test) it runs at once.
    const bool sameThread = QThread::currentThread() == m_Frame.thread();
    QMetaObject::invokeMethod(&m_Frame, std::forward<F>(call),
                              sameThread ? Qt::DirectConnection : Qt::BlockingQueuedConnection);
}

void CQtRunNotifier::postMapBusy(bool busy)
{
    post([f = &m_Frame, busy] { emit f->planningMapBusy(busy); });
}

void CQtRunNotifier::postShowLinks(DrawLinksRequestPtr request, std::optional<linkBounds> bounds)
{
    post([f = &m_Frame, request, bounds] { emit f->planningMapShowLinks(request, bounds); });
}

void CQtRunNotifier::runStarted()
{
    postMapBusy(true);
}

void CQtRunNotifier::runEnded()
{
    postMapBusy(false);
}

void CQtRunNotifier::reportProgress(int percent)
{
    post([f = &m_Frame, percent] { emit f->planningMapProgress(percent); });
}

void CQtRunNotifier::robustnessWarning(const RobustnessWarning& warning)
{
    // Named after the run's own copy of the network, which nothing edits meanwhile.
    const CNetwork* network = m_Runs.runNetwork().get();
    m_Frame.postRobustnessWarning(robustnessLines(warning.verdict, network, localizedText));
    auto lines = std::make_shared<COutputEntryList>(robustnessLines(warning.verdict, network, localizedText));
    post([f = &m_Frame, lines] {
        f->outputPane()->clear(0);
        f->outputPane()->addEntries(0, *lines);
        f->outputPane()->render();
    });
    // The first request resets the aggregation markers and removes every hazard mark.
    auto reset = std::make_shared<DrawLinksRequest>();
    reset->aggregationNodes = warning.goodLinks->aggregationNodes;
    postShowLinks(reset, std::nullopt);
    postShowLinks(warning.goodLinks, warning.bounds);
}

void CQtRunNotifier::warningAnswered(bool goOn)
{
    m_Frame.postWarningAnswered();
    if (!goOn)
        return;
    post([f = &m_Frame] { emit f->planningMapClearLinks(); });
    postMapBusy(true);
}

void CQtRunNotifier::backToPlanning()
{
    m_Frame.postBackToPlanning(0);
}

AggNodeChoice CQtRunNotifier::askForAggregationNode()
{
    AggNodeChoice choice = AggNodeChoice::None;
    wait([f = &m_Frame, r = &m_Runs, &choice] {
        choice = CChooseAggNode::ask(f);
        // The project's node becomes an aggregation node as by any edit, here on the window's
        // thread, so the tree, the markers and the modified marker follow; the run marks its
        // own copy alike.
        CNetwork* network = r->sourceNetwork();
        if (choice == AggNodeChoice::Ok && network && network->nodeCount() > 0 && network->node(0))
            f->editHistory().pushForRun(new CNodeValueStep(
                {f->document()}, CNodeValueStep::Field::Aggregation, {network->node(0)}, 1));
    });
    return choice;
}

void CQtRunNotifier::runFailed(const std::string& text)
{
    const QString message = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    wait([f = &m_Frame, message] { prompts::message(f, message, QMessageBox::Critical); });
}

void CQtRunNotifier::deliverResults(const ResultsTable& table, const arma::mat& rankVector,
                                    const CutEdgeList& minimalCutEdges)
{
    post([f = &m_Frame, r = &m_Runs, table, rankVector, minimalCutEdges, network = m_Runs.runNetwork()] {
        r->setResultRows(static_cast<int>(table.n_rows));
        emit f->resultsDelivered(table, rankVector, minimalCutEdges, network);
    });
}

bool CQtRunNotifier::hasMapView() const
{
    return m_Frame.planningMap() != nullptr;
}

void CQtRunNotifier::postOutputClear()
{
    post([f = &m_Frame] { f->outputPane()->clear(0); });
}

void CQtRunNotifier::postOutputEntries(COutputEntryList entries)
{
    auto owned = std::make_shared<COutputEntryList>(std::move(entries));
    post([f = &m_Frame, owned] { f->outputPane()->addEntries(0, std::move(*owned)); });
}

void CQtRunNotifier::postOutputRender()
{
    post([f = &m_Frame] { f->outputPane()->render(); });
}
