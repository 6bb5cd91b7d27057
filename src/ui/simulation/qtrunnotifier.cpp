/*
 * Turns calls made on the run's thread into closures that execute on the window's thread. post()
 * queues a closure and returns, while wait() holds the caller until the closure has finished,
 * which lets it bring back an answer. Data that must outlive the call is copied into the closure
 * or held by a shared pointer. Node names for the warning and the network that goes with the
 * results come from the controller's run copy, and only the aggregation choice writes to the
 * project's network.
 */
#include "ui/simulation/qtrunnotifier.h"

#include <QThread>

#include "display/robustnesstext.h"
#include "engine/robustness.h"
#include "model/network.h"
#include "strings/localizedstring.h"
#include "ui/editing/edithistory.h"
#include "ui/editing/nodevaluestep.h"
#include "ui/simulation/chooseaggnode.h"
#include "ui/simulation/planningmaprequests.h"
#include "ui/simulation/runcontroller.h"
#include "ui/simulation/runwindow.h"
#include "ui/widgets/previewpane.h"
#include "ui/widgets/prompts.h"

CQtRunNotifier::CQtRunNotifier(CRunWindow& window, CPlanningMapRequests& map, CRunController& runs)
    : m_Window(window), m_Map(map), m_Context(window.runWindow()), m_Runs(runs)
{
}

template <typename F> void CQtRunNotifier::post(F&& call)
{
    // The closure executes after the caller has returned, so it must own what it uses: values,
    // shared pointers or addresses of the long-lived window, map and controller, and no references
    // to locals. With m_Context as the context object, Qt drops the closure if the window is
    // destroyed first.
    QMetaObject::invokeMethod(&m_Context, std::forward<F>(call), Qt::QueuedConnection);
}

template <typename F> void CQtRunNotifier::wait(F&& call)
{
    // Called on the window's own thread (a run started there in a test) it runs at once.
    const bool sameThread = QThread::currentThread() == m_Context.thread();
    // A blocking queued call to the caller's own thread would deadlock, hence the direct call
    // there. In both cases the closure is done on return, so it may refer to the caller's locals.
    QMetaObject::invokeMethod(&m_Context, std::forward<F>(call),
                              sameThread ? Qt::DirectConnection : Qt::BlockingQueuedConnection);
}

void CQtRunNotifier::postMapBusy(bool busy)
{
    post([m = &m_Map, busy] { m->setPlanningMapBusy(busy); });
}

void CQtRunNotifier::postShowLinks(DrawLinksRequestPtr request, std::optional<linkBounds> bounds)
{
    post([m = &m_Map, request, bounds] { m->showPlanningMapLinks(request, bounds); });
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
    post([m = &m_Map, percent] { m->showPlanningMapProgress(percent); });
}

void CQtRunNotifier::robustnessWarning(const RobustnessWarning& warning)
{
    // Named after the run's own copy of the network, which nothing edits meanwhile.
    const CNetwork* network = m_Runs.runNetwork().get();
    m_Window.postRobustnessWarning(robustnessLines(warning.verdict, network, localizedText));
    // The lines are built a second time because the first list was handed to the warning pane. The
    // shared pointer keeps copies of the closure cheap.
    auto lines = std::make_shared<COutputEntryList>(robustnessLines(warning.verdict, network, localizedText));
    post([w = &m_Window, lines] {
        w->runOutput().clear(0);
        w->runOutput().addEntries(0, *lines);
        w->runOutput().render();
    });
    // The first request resets the aggregation markers and removes every hazard mark.
    auto reset = std::make_shared<DrawLinksRequest>();
    reset->aggregationNodes = warning.goodLinks->aggregationNodes;
    postShowLinks(reset, std::nullopt);
    postShowLinks(warning.goodLinks, warning.bounds);
}

void CQtRunNotifier::warningAnswered(bool goOn)
{
    m_Window.postWarningAnswered();
    // On "Back to planning" the good links stay on the map and the busy state is not set again
    // here.
    if (!goOn)
        return;
    post([m = &m_Map] { m->clearPlanningMapLinks(); });
    postMapBusy(true);
}

void CQtRunNotifier::backToPlanning()
{
    m_Window.postBackToPlanning(0);
}

AggNodeChoice CQtRunNotifier::askForAggregationNode()
{
    // Stays None if the question is never shown, and is written through a reference, which is
    // sound only because wait() blocks.
    AggNodeChoice choice = AggNodeChoice::None;
    wait([w = &m_Window, r = &m_Runs, &choice] {
        choice = CChooseAggNode::ask(&w->runWindow());
        // The project's node becomes an aggregation node as by any edit, here on the window's
        // thread, so the tree, the markers and the modified marker follow; the run marks its
        // own copy alike.
        CNetwork* network = r->sourceNetwork();
        // Only Ok with an existing first node makes an edit step; an empty network or another
        // answer leaves the project and its history as they are.
        if (choice == AggNodeChoice::Ok && network && network->nodeCount() > 0 && network->node(0))
            w->editHistory().pushForRun(new CNodeValueStep(
                {w->document()}, CNodeValueStep::Field::Aggregation, {network->node(0)}, 1));
    });
    return choice;
}

void CQtRunNotifier::runFailed(const std::string& text)
{
    const QString message = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    wait([w = &m_Window, message] { prompts::message(&w->runWindow(), message, QMessageBox::Critical); });
}

void CQtRunNotifier::deliverResults(const ResultsTable& table, const arma::mat& rankVector,
                                    const CutEdgeList& minimalCutEdges)
{
    // The arguments are references to the run's data, so they are copied into the closure. The
    // network is fetched now, on the calling thread, so the results keep the copy they were
    // computed on even if another run starts before the closure executes.
    post([w = &m_Window, r = &m_Runs, table, rankVector, minimalCutEdges, network = m_Runs.runNetwork()] {
        // Set before the results are shown, so whatever reads resultRows() in response already
        // gets the new count.
        r->setResultRows(static_cast<int>(table.rowCount()));
        w->showRunResults(table, rankVector, minimalCutEdges, network);
    });
}

bool CQtRunNotifier::hasMapView() const
{
    // Answered directly on the calling thread, without a trip through the window's queue.
    return m_Map.hasPlanningMap();
}

void CQtRunNotifier::postOutputClear()
{
    post([w = &m_Window] { w->runOutput().clear(0); });
}

void CQtRunNotifier::postOutputEntries(COutputEntryList entries)
{
    auto owned = std::make_shared<COutputEntryList>(std::move(entries));
    // Moving the entries out works in a non-mutable lambda because only the captured pointer is
    // const, not the list. The list is empty afterwards, which is fine since a queued closure
    // executes once.
    post([w = &m_Window, owned] { w->runOutput().addEntries(0, std::move(*owned)); });
}

void CQtRunNotifier::postOutputRender()
{
    post([w = &m_Window] { w->runOutput().render(); });
}
