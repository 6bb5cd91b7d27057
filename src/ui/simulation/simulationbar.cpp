/*
 * Shows the results of the last run and steps through them, and starts, cancels and saves on
 * request. The table is kept together with the network it was computed on. Whenever the document
 * changes, followDocument() compares that network with the project's and caches the outcome in
 * m_bResultsCurrent. The flag decides whose node names are used, whether anything is drawn on the
 * map and whether the load can be shown. Next, Previous and a click in the list all end in
 * ShowNextResult(), which moves the stepper and then shows the row it lands on.
 */
#include "ui/simulation/simulationbar.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "display/resultdisplay.h"
#include "engine/run/runsession.h"
#include "engine/simulationinputs.h"
#include "model/codepage.h"
#include "model/network.h"
#include "model/networkcopy.h"
#include "model/networkvalues.h"
#include "model/safefile.h"
#include "model/veloradoc.h"
#include "results/resultsfile.h"
#include "strings/localizedstring.h"
#include "strings/stringids.h"
#include "ui/app/uitext.h"
#include "ui/widgets/documentfollower.h"
#include "ui/widgets/namedbutton.h"
#include "ui/widgets/panetooltip.h"
#include "ui/widgets/previewpane.h"
#include "ui/widgets/prompts.h"
#include "ui/widgets/resultslist.h"

namespace {

// The page of the output pane written here; the run's notifier writes to page 0 as well, so each
// replaces the other's text.
constexpr std::uint16_t kPlanningPage = 0;

} // namespace

CSimulationBar::CSimulationBar(CVeloraDoc& doc, QWidget* parent)
    : QWidget(parent), m_Doc(doc), m_pStart(newNamedButton(this, "start")),
      m_pCancel(newNamedButton(this, "cancel")), m_pNext(newNamedButton(this, "next")),
      m_pPrevious(newNamedButton(this, "previous")), m_pSave(newNamedButton(this, "saveResults")),
      m_pShowLoad(newNamedButton(this, "showLoad")), m_pProfile(newNamedButton(this, "batteryProfile")),
      m_pCaption(new QLabel(this)), m_pResultsState(new QLabel(this)), m_pChannelModel(new QLabel(this)),
      m_pList(new CResultsList(this))
{
    m_pFollower = new CDocumentFollower(doc, this);
    connect(m_pFollower, &CDocumentFollower::changed, this, &CSimulationBar::followDocument);
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_pStart, 0, 0);
    layout->addWidget(m_pCancel, 0, 1);
    layout->addWidget(m_pPrevious, 1, 0);
    layout->addWidget(m_pNext, 1, 1);
    layout->addWidget(m_pSave, 2, 0, 1, 2);
    layout->addWidget(m_pShowLoad, 3, 0);
    layout->addWidget(m_pProfile, 3, 1);
    layout->addWidget(m_pCaption, 4, 0, 1, 2);
    layout->addWidget(m_pList, 5, 0, 1, 2);
    layout->addWidget(m_pResultsState, 6, 0, 1, 2);
    layout->addWidget(m_pChannelModel, 7, 0, 1, 2);
    // The result list takes all spare height; the other rows keep their natural size.
    layout->setRowStretch(5, 1);
    m_pResultsState->setObjectName(QStringLiteral("resultsState"));
    m_pResultsState->setWordWrap(true);
    m_pResultsState->setStyleSheet(QStringLiteral("color: rgb(128, 5, 23);"));
    m_pResultsState->hide();
    m_pChannelModel->setObjectName(QStringLiteral("channelModel"));
    m_pChannelModel->setWordWrap(true);

    connect(m_pStart, &QPushButton::clicked, this, &CSimulationBar::OnStart);
    connect(m_pCancel, &QPushButton::clicked, this, &CSimulationBar::OnCancel);
    connect(m_pNext, &QPushButton::clicked, this, &CSimulationBar::OnNext);
    connect(m_pPrevious, &QPushButton::clicked, this, &CSimulationBar::OnPrevious);
    connect(m_pSave, &QPushButton::clicked, this, &CSimulationBar::OnSaveResults);
    connect(m_pShowLoad, &QPushButton::clicked, this,
            [this] { emit showLoadRequested(std::max(0, m_Stepper.current())); });
    connect(m_pProfile, &QPushButton::clicked, this, &CSimulationBar::batteryProfileRequested);
    connect(m_pList, &CResultsList::rowActivated, this, &CSimulationBar::OnListActivated);
    // The command states follow the run flag, the node count and the table, as at idle time.
    m_CommandStates.setInterval(200);
    connect(&m_CommandStates, &QTimer::timeout, this, &CSimulationBar::updateCommandStates);
    m_CommandStates.start();
    Relabel();
    updateCommandStates();
}

void CSimulationBar::Relabel()
{
    m_pStart->setText(uiText(IDS_START_SIMULATION));
    m_pCancel->setText(uiText(IDS_BTN_CANCEL));
    m_pNext->setText(uiText(IDS_BUTTON_NEXT));
    m_pPrevious->setText(uiText(IDS_BUTTON_PREV));
    m_pSave->setText(uiText(IDS_SAVERESULTS));
    m_pShowLoad->setText(uiText(IDS_LOAD_BUTTON));
    m_pProfile->setText(uiText(IDS_LOAD_PROFILE));
    m_pCaption->setText(uiText(IDS_LABEL_RESULTS));
    m_pResultsState->setText(uiText(IDS_RESULTS_EARLIERSTATE));
    // Three states: no value yet leaves the label blank, an empty name means the nominal model,
    // and any other name is put into the text for a calibrated one.
    if (!m_strChannelModel)
        m_pChannelModel->clear();
    else if (m_strChannelModel->isEmpty())
        m_pChannelModel->setText(uiText(IDS_CALIBRATION_MODELNOMINAL));
    else
        m_pChannelModel->setText(
            uiText(IDS_CALIBRATION_MODELCALIBRATED).replace(QLatin1String("%s"), *m_strChannelModel));
    m_pList->Relabel();
    setPaneToolTip(m_pStart, uiText(IDS_TTIP_START_SIM));
    setPaneToolTip(m_pCancel, uiText(IDS_TTIP_CANCEL_SIM));
    setPaneToolTip(m_pNext, uiText(IDS_TTIP_NEXT_SIM));
    setPaneToolTip(m_pPrevious, uiText(IDS_TTIP_PREV_SIM));
    setPaneToolTip(m_pSave, uiText(IDS_TTIP_SAVE_SIM));
    setPaneToolTip(m_pShowLoad, uiText(IDS_LOAD_TTIP));
}

void CSimulationBar::updateCommandStates()
{
    // No session has been handed over before the first run, which counts as not running.
    const bool running = m_pRunSession && m_pRunSession->simulationRunning();
    const CNetwork* network = m_Doc.existingCurrentNetwork();
    const bool haveResults = m_Table.rowCount() > 0 && !running;
    // A simulation needs at least two nodes. OnStart() still checks for obstacles, since the node
    // count alone does not rule them out.
    m_pStart->setEnabled(!running && network && network->nodeCount() >= 2);
    m_pCancel->setEnabled(running);
    m_pNext->setEnabled(haveResults);
    m_pPrevious->setEnabled(haveResults);
    m_pSave->setEnabled(haveResults);
    // The load is worked out on the network the map shows, so only for its own results.
    m_pShowLoad->setEnabled(haveResults && m_bResultsCurrent);
}

bool CSimulationBar::resultsCurrent() const
{
    const CNetwork* current = m_Doc.existingCurrentNetwork();
    // Compares the inputs of a run and not addresses, because the results hold a copy of the
    // network. That is also why undoing an edit can make the results current again. Without a
    // results network the answer is false, so callers treat an empty table as current beforehand.
    return m_pResultsNetwork && current && sameRunInputs(*m_pResultsNetwork, *current);
}

const CNetwork* CSimulationBar::namingNetwork() const
{
    // The rows are described with the network they belong to: the project's while the results are
    // current, otherwise the copy kept with them, which later edits do not touch.
    return m_bResultsCurrent ? m_Doc.existingCurrentNetwork() : m_pResultsNetwork.get();
}

void CSimulationBar::followDocument()
{
    const bool current = m_Table.rowCount() == 0 || resultsCurrent();
    // Acts only when the state flips, so an ordinary edit does not redraw the map or overwrite the
    // output.
    if (current == m_bResultsCurrent)
        return;
    m_bResultsCurrent = current;
    m_pResultsState->setVisible(!current);
    if (!current) {
        // The links, hazards and result markings go; the markers show the project's flags again.
        emit mapShowLinks(flaggedMarkingRequest(m_Doc.existingCurrentNetwork()), std::nullopt);
        showOutput({COutputEntry::message(IDS_RESULTS_EARLIERSTATE, {}, localizedText)});
    } else if (m_Table.rowCount() > 0 && isVisible()) {
        // Undone back to the run's network: the result shown before the edit is drawn again.
        m_Stepper.setCurrent(m_Stepper.current() - 1);
        ShowNextResult();
    }
    updateCommandStates();
    emit resultsCurrentChanged(current);
}

void CSimulationBar::showChannelModel(const std::optional<QString>& calibrationFile)
{
    // A missing file name is stored as an empty string, which Relabel() shows as the nominal
    // model; the blank label is therefore gone after the first call.
    m_strChannelModel = calibrationFile.value_or(QString());
    Relabel();
}

void CSimulationBar::startFromKeyboard()
{
    // Goes through the button, so the keyboard can start a run only when a click could.
    if (m_pStart->isEnabled())
        m_pStart->click();
}

void CSimulationBar::OnStart()
{
    CNetwork* network = m_Doc.existingCurrentNetwork();
    // A missing network counts as one without nodes. Every obstacle other than NoNodes therefore
    // implies that the network exists, which the dereferences below rely on.
    const SimulationObstacle obstacle = network ? simulationObstacle(*network) : SimulationObstacle::NoNodes;
    if (obstacle == SimulationObstacle::ImplausibleValues) {
        const std::string values =
            describeImplausibleValues(*network, implausibleValues(*network), cp1252ToUtf8);
        prompts::message(
            this, uiText(IDS_IMPLAUSIBLEVALUES).replace(QLatin1String("%s"), QString::fromStdString(values)));
        return;
    }
    if (obstacle != SimulationObstacle::None || !m_StartRun) {
        prompts::message(
            this, uiText(obstacle == SimulationObstacle::EmptyNodeSlots ? IDS_EMPTYNODESLOTS : IDS_NONODES));
        return;
    }
    emit outputTabRequested();
    // Reached only with no obstacle and a start function set, so the network is not null here.
    m_StartRun(*network);
    // Shows the new state at once instead of at the next tick of the timer.
    updateCommandStates();
}

void CSimulationBar::OnCancel()
{
    if (m_pRunSession)
        m_pRunSession->requestCancelSimulation();
}

void CSimulationBar::setResults(const ResultsTable& table, const arma::mat& rankVector,
                                const CutEdgeList& minimalCutEdges, std::shared_ptr<const CNetwork> network)
{
    m_Table = table;
    m_RankVector = rankVector;
    m_MinimalCutEdges = minimalCutEdges;
    // Results that arrive without a network get a copy of the current one, so later edits cannot
    // change what they are compared with, named by and saved with.
    if (!network)
        if (const CNetwork* current = m_Doc.existingCurrentNetwork())
            network = copyNetwork(*current);
    // Must be stored before the next lines, because resultsCurrent() and namingNetwork() both read
    // it.
    m_pResultsNetwork = std::move(network);
    m_bResultsCurrent = m_Table.rowCount() == 0 || resultsCurrent();
    m_pResultsState->setVisible(!m_bResultsCurrent);
    // The index is kept: Next after a run goes on from the old position.
    m_pList->fill(resultListRows(m_Table, m_RankVector, namingNetwork()), m_Stepper.current());
    updateCommandStates();
}

void CSimulationBar::Reset()
{
    // The position, table and network go together; a leftover index would point into a table that
    // no longer exists. Nothing is sent to the map from here.
    m_Stepper.reset();
    m_Table = {};
    m_RankVector.reset();
    m_pResultsNetwork.reset();
    // An empty table counts as current, the same rule followDocument() applies.
    m_bResultsCurrent = true;
    m_pResultsState->hide();
    m_pList->clear();
    showOutput({COutputEntry::text(std::string())});
    updateCommandStates();
}

void CSimulationBar::showOutput(const COutputEntryList& entries)
{
    // The pane is optional; without one the text is dropped and the rest of the bar works as
    // usual.
    if (!m_pOutput)
        return;
    // Clearing first makes every call replace the text shown before instead of adding to it.
    m_pOutput->clear(kPlanningPage);
    m_pOutput->addEntries(kPlanningPage, entries);
    m_pOutput->render();
}

void CSimulationBar::OnNext()
{
    ShowNextResult();
}

void CSimulationBar::OnPrevious()
{
    // ShowNextResult() moves forward again, so the step back has to end one before the row wanted:
    // to go from row 3 to row 2, the index must be at 1.
    m_Stepper.stepBack();
    ShowNextResult();
}

void CSimulationBar::OnListActivated(int itemData)
{
    m_Stepper.activate(itemData);
    // The row is already selected in the list, so the flag keeps ShowNextResult() from selecting
    // it again. It is lowered right afterwards so that Next and Previous move the selection.
    m_Stepper.setShownFromList(true);
    ShowNextResult();
    m_Stepper.setShownFromList(false);
}

void CSimulationBar::ShowNextResult()
{
    // The stepper gets the current row count on each call, because the index survives a new run
    // whose table may have a different length.
    const int row = m_Stepper.advance(static_cast<int>(m_Table.rowCount()));
    const CResultDisplay display = BuildResultDisplay(m_Table, static_cast<arma::uword>(row), namingNetwork(),
                                                      m_MinimalCutEdges.size(), localizedText);
    if (!m_bResultsCurrent) {
        // Described with the names they were computed with, and said to be of an earlier state;
        // nothing of them is drawn on the edited network.
        COutputEntryList text = display.summary;
        text.push_back(COutputEntry::text("\n"));
        text.push_back(COutputEntry::message(IDS_RESULTS_EARLIERSTATE, {}, localizedText));
        showOutput(text);
        if (!m_Stepper.shownFromList())
            m_pList->selectRow(m_Stepper.current());
        return;
    }
    // The busy state brackets the drawing requests, and no path between the two signals returns
    // early, so it is always taken back.
    emit mapBusy(true);
    showOutput(display.summary);
    // With no results the summary alone is shown and the map gets no request.
    if (!display.noResults) {
        emit mapShowLinks(display.aggregationRequest, std::nullopt);
        // With a high packet count the warning replaces the summary just shown, since showOutput()
        // clears the page, and only the aggregation markers are drawn, not the links.
        if (display.highPacketCount)
            showOutput(display.repetitionWarning);
        else
            emit mapShowLinks(display.linkRequest, display.bounds);
    }
    emit mapBusy(false);
    if (!m_Stepper.shownFromList())
        m_pList->selectRow(m_Stepper.current());
}

void CSimulationBar::OnSaveResults()
{
    // Every results file holds the network its results were computed on.
    const CNetwork* network = m_pResultsNetwork.get();
    // Checked here as well as through the button, whose state can lag behind the table by up to
    // one timer interval.
    if (m_Table.rowCount() == 0 || !network)
        return;
    // Results belong next to their project, under its name.
    const QString proposal = m_ResultsPathProposal ? m_ResultsPathProposal() : QStringLiteral("test.rfr");
    const QString path = prompts::saveFileName(this, uiText(MY_IDS_SAVEFILECOPY), proposal,
                                               QStringLiteral("Velora-Studio (*.rfr)"));
    // The path is empty when the file dialog was cancelled.
    if (path.isEmpty())
        return;
    try {
        saveResultsFile(path.toStdString(), m_Table, m_RankVector, *network);
        // The file holds the network of the run, so a planner whose project has changed since is
        // told that an earlier state was saved. The comparison is made afresh, after the dialog
        // has closed, instead of using the cached flag.
        if (!resultsCurrent())
            prompts::message(this, uiText(IDS_RESULTS_SAVEDEARLIER), QMessageBox::Information);
    } catch (const FileError&) {
        prompts::message(this, uiText(IDS_ERR_CREATERESULTS));
    } catch (const std::exception& error) {
        prompts::message(this, QString::fromStdString(error.what()));
    }
}
