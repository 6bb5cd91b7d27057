/*
 * Drives a pane with two jobs: it shows measured DI-files against the current network on the
 * planning map, and it loads a results file whose rows are stepped through on the analysis map.
 * Results leave through signals and the output pane. Loading replaces the document's networks with
 * the one from the file and asks the map to show it; once the markers are placed, RefreshFromMap
 * fills the list and shows the first row. The table, rank vector, cut size and stepper position
 * describe the loaded file together and have to change together.
 */
#include "ui/analysis/resultsbar.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "analysis/calibrationfile.h"
#include "analysis/difile.h"
#include "analysis/modelmetrics.h"
#include "display/comparisondisplay.h"
#include "display/resultdisplay.h"
#include "engine/fast/fastminimalcut.h"
#include "model/codepage.h"
#include "model/fieldchecks.h"
#include "model/safefile.h"
#include "model/veloradoc.h"
#include "results/resultsfile.h"
#include "strings/localizedstring.h"
#include "strings/stringids.h"
#include "ui/analysis/analysismap.h"
#include "ui/app/uitext.h"
#include "ui/configuration/networksbar.h"
#include "ui/widgets/namedbutton.h"
#include "ui/widgets/panetooltip.h"
#include "ui/widgets/previewpane.h"
#include "ui/widgets/prompts.h"
#include "ui/widgets/resultslist.h"

namespace {

const QString kResultsFilter = QStringLiteral("Velora-Studio (*.rfr)");

} // namespace

CResultsBar::CResultsBar(CVeloraDoc& doc, CNetworksBar& networks, QWidget* parent)
    : QWidget(parent), m_Doc(doc), m_Networks(networks), m_pMeasured(new QGroupBox(this)),
      m_pRoutes(newNamedButton(m_pMeasured, "showRoutes")),
      m_pConnections(newNamedButton(m_pMeasured, "showConnections")),
      m_pCompare(newNamedButton(m_pMeasured, "compareWithPlan")),
      m_pCalibrate(newNamedButton(m_pMeasured, "calibrateFromDI")),
      m_pDifferingCaption(new QLabel(m_pMeasured)), m_pDiffering(new QListWidget(m_pMeasured)),
      m_pResultsGroup(new QGroupBox(this)), m_pLoad(newNamedButton(m_pResultsGroup, "loadResults")),
      m_pNext(newNamedButton(m_pResultsGroup, "next")),
      m_pPrevious(newNamedButton(m_pResultsGroup, "previous")), m_pList(new CResultsList(m_pResultsGroup))
{
    auto* measured = new QVBoxLayout(m_pMeasured);
    measured->addWidget(m_pRoutes);
    measured->addWidget(m_pConnections);
    measured->addWidget(m_pCompare);
    measured->addWidget(m_pCalibrate);
    measured->addWidget(m_pDifferingCaption);
    measured->addWidget(m_pDiffering);
    m_pDiffering->setObjectName(QStringLiteral("differingDevices"));
    m_pDiffering->setWordWrap(true);
    m_pDiffering->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pDiffering->setMaximumHeight(140);
    m_pDifferingCaption->setWordWrap(true);
    // Caption and list stay hidden until showDifferingDevices gets a list that is not empty.
    m_pDifferingCaption->hide();
    m_pDiffering->hide();
    auto* results = new QGridLayout(m_pResultsGroup);
    results->addWidget(m_pLoad, 0, 0, 1, 2);
    results->addWidget(m_pPrevious, 1, 0);
    results->addWidget(m_pNext, 1, 1);
    results->addWidget(m_pList, 2, 0, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pMeasured);
    // The stretch of 1 gives all spare height to the results group, and so to its list.
    layout->addWidget(m_pResultsGroup, 1);

    connect(m_pRoutes, &QPushButton::clicked, this, [this] { OnDIFile(DIMode::Routes); });
    connect(m_pConnections, &QPushButton::clicked, this, [this] { OnDIFile(DIMode::Connections); });
    connect(m_pCompare, &QPushButton::clicked, this, &CResultsBar::OnCompareWithPlan);
    connect(m_pCalibrate, &QPushButton::clicked, this, &CResultsBar::OnCalibrate);
    // The node number travels in the item's user data, put there by showDifferingDevices, so the
    // selection does not depend on the translated text.
    connect(m_pDiffering, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { emit nodeSelectionRequested(item->data(Qt::UserRole).toInt()); });
    connect(m_pLoad, &QPushButton::clicked, this, &CResultsBar::LoadResults);
    connect(m_pNext, &QPushButton::clicked, this, &CResultsBar::OnNext);
    connect(m_pPrevious, &QPushButton::clicked, this, &CResultsBar::OnPrevious);
    connect(m_pList, &CResultsList::rowActivated, this, &CResultsBar::OnListActivated);
    // The button states depend on the page, the node count and the loaded table, and no signal
    // connected here reports changes of the first two. They are therefore polled five times a
    // second.
    m_CommandStates.setInterval(200);
    connect(&m_CommandStates, &QTimer::timeout, this, &CResultsBar::updateCommandStates);
    m_CommandStates.start();
    // The widgets were created without texts; the same method that follows a language change fills
    // them in here.
    Relabel();
    updateCommandStates();
}

// Both hooks may be empty. Without the first, LoadResults goes ahead without a question about
// unsaved changes; without the second, load keeps the present document and only replaces its
// networks.
void CResultsBar::setDocumentHooks(std::function<bool()> saveModified, std::function<void()> newUntitled)
{
    m_SaveModified = std::move(saveModified);
    m_NewUntitled = std::move(newUntitled);
}

// Both hooks may be empty here too. Without a plan source the comparison shows its other parts and
// says that there is no plan; without a project path OnCalibrate stops with a message.
void CResultsBar::setPlanHooks(PlanSource plan, std::function<QString()> projectPath)
{
    m_PlanSource = std::move(plan);
    m_ProjectPath = std::move(projectPath);
}

void CResultsBar::Relabel()
{
    m_pMeasured->setTitle(uiText(IDS_GB_MEASURED));
    m_pRoutes->setText(uiText(IDS_SHOWDAGS));
    m_pConnections->setText(uiText(IDS_SHOWALLDAGS));
    m_pCompare->setText(uiText(IDS_COMPARE_WITHPLAN));
    m_pCalibrate->setText(uiText(IDS_CALIBRATION_FROMDI));
    m_pDifferingCaption->setText(uiText(IDS_COMPARE_DIFFERENT));
    // The device texts are built from localized strings, so the list has to be built again. A copy
    // is passed because the method overwrites m_Differing, which would otherwise be its own
    // argument.
    showDifferingDevices(std::vector<RouteComparisonItem>(m_Differing));
    m_pResultsGroup->setTitle(uiText(IDS_GB_RESULTS));
    m_pLoad->setText(uiText(IDS_LOADRESULTS));
    m_pNext->setText(uiText(IDS_BUTTON_NEXT));
    m_pPrevious->setText(uiText(IDS_BUTTON_PREV1));
    m_pList->Relabel();
    setPaneToolTip(m_pRoutes, uiText(IDS_TTIP_DAGS_RES));
    setPaneToolTip(m_pConnections, uiText(IDS_TTIP_ALLDAGS_RES));
    setPaneToolTip(m_pCompare, uiText(IDS_COMPARE_TTIP));
    setPaneToolTip(m_pCalibrate, uiText(IDS_CALIBRATION_TTIP));
    setPaneToolTip(m_pLoad, uiText(IDS_TTIP_LOAD_RES));
    setPaneToolTip(m_pNext, uiText(IDS_TTIP_NEXT_RES));
    setPaneToolTip(m_pPrevious, uiText(IDS_TTIP_PREV1_RES));
}

bool CResultsBar::pageLoaded() const
{
    return m_pMap && m_pMap->isPageLoaded();
}

void CResultsBar::updateCommandStates()
{
    const bool loaded = pageLoaded();
    // The DI buttons ask for the current network as every command does, creating it if need be.
    const CNetwork* network = loaded ? m_Doc.GetCurrentNetwork() : nullptr;
    const bool di = network && network->nodeCount() >= 2;
    m_pRoutes->setEnabled(di);
    m_pConnections->setEnabled(di);
    m_pCompare->setEnabled(di);
    // Calibration takes the DI-file that one of the other three buttons read last, so it stays
    // disabled until such a file was accepted.
    m_pCalibrate->setEnabled(di && !m_strLastDIFile.isEmpty());
    m_pLoad->setEnabled(loaded && !m_bLoading);
    m_pNext->setEnabled(loaded && m_Table.rowCount() > 0);
    m_pPrevious->setEnabled(loaded && m_Table.rowCount() > 0);
}

// Replaces the whole page, it does not append. Callers that want the page blank pass a single
// empty text.
void CResultsBar::showOutput(const COutputEntryList& entries, std::uint16_t page)
{
    if (!m_pOutput)
        return;
    m_pOutput->clear(page);
    m_pOutput->addEntries(page, entries);
    m_pOutput->render();
}

// Lets the user pick a DI-file and fills `text` with its contents. An empty result means that the
// dialog was cancelled, the file could not be read or it does not fit the network; in the last two
// cases the user has already been told, so callers just return.
QString CResultsBar::chooseDIFile(std::string& text, const CNetwork& network)
{
    QString path = prompts::openFileName(this, QStringLiteral("DAGInfo "), QStringLiteral("DAGInfo (*.csv)"));
    if (path.isEmpty())
        return {};
    try {
        text = ReadDIFile(path.toStdString());
    } catch (const std::exception& error) {
        prompts::message(this, QString::fromLocal8Bit(error.what()));
        return {};
    }
    // A file of another network, or no DI-file at all, is not shown as if it matched.
    if (const std::optional<DIMismatch> mismatch = findDIMismatch(text, network)) {
        prompts::message(this, QString::fromStdString(diMismatchMessage(
                                   QDir::toNativeSeparators(path).toStdString(), network, *mismatch)));
        return {};
    }
    // Remembered only after the checks, so a rejected file leaves the previous choice in place for
    // OnCalibrate. The differing devices came from an earlier file and are cleared.
    m_strLastDIFile = path;
    showDifferingDevices({});
    return path;
}

void CResultsBar::OnDIFile(DIMode mode)
{
    std::string text;
    CNetwork* network = m_Doc.GetCurrentNetwork();
    if (!network || chooseDIFile(text, *network).isEmpty())
        return;
    // Serial numbers that the network does not know are reported through the callback, and the
    // result is shown after that message all the same.
    const DIResult result =
        BuildDIResult(network->nodeCount(), text, *network, [this](const std::vector<std::string>& missing) {
            prompts::message(this, QString::fromStdString(missingSerialsMessage(missing)));
        });
    ShowDIResult(result, *network, mode);
    emit planningTabRequested();
}

// Gives the channel parameters that the document or its calibration file holds. An unusable
// calibration is reported and yields nothing, so the caller can go on with the nominal values of
// the frequency band.
std::optional<ChannelParameters> CResultsBar::projectChannel(const CNetwork& network)
{
    const QString project = m_ProjectPath ? m_ProjectPath() : QString();
    try {
        return documentCalibration(m_Doc, network.frequencyBand(), calibrationPathOf(project.toStdString()));
    } catch (const std::exception& error) {
        const std::string file = fileNameOf(calibrationPathOf(project.toStdString()));
        prompts::message(this, QString::fromStdString(COutputEntry::message(IDS_CALIBRATION_UNUSABLE,
                                                                            {file, std::string(error.what())},
                                                                            localizedText)
                                                          .render(localizedText)));
        return std::nullopt;
    }
}

void CResultsBar::showDifferingDevices(const std::vector<RouteComparisonItem>& devices)
{
    m_Differing = devices;
    m_pDiffering->clear();
    // Looks only for a network that exists. This method also runs on relabelling and on reset,
    // where GetCurrentNetwork could create a network as a side effect.
    const CNetwork* network = m_Doc.existingCurrentNetwork();
    if (network)
        for (const RouteComparisonItem& device : devices) {
            // Passing the list as parent adds the item to it and hands over ownership, so nothing
            // is deleted here; clear() above frees the old items.
            auto* item = new QListWidgetItem(
                QString::fromStdString(differingDeviceText(*network, device, localizedText)), m_pDiffering);
            item->setData(Qt::UserRole, device.node);
            item->setToolTip(item->text());
        }
    m_pDifferingCaption->setVisible(!devices.empty());
    m_pDiffering->setVisible(!devices.empty());
}

void CResultsBar::OnCompareWithPlan()
{
    std::string text;
    CNetwork* network = m_Doc.GetCurrentNetwork();
    if (!network || chooseDIFile(text, *network).isEmpty())
        return;
    const DIMeasurements di = measureDI(text, *network);
    // Unknown devices are named but do not stop the comparison, which goes on with the devices
    // that were recognized.
    if (!di.unknownSerials.empty()) {
        std::vector<std::string> missing;
        for (std::int32_t serial : di.unknownSerials)
            missing.push_back("ID=" + formatSerialNumber(serial));
        prompts::message(this, QString::fromStdString(missingSerialsMessage(missing)));
    }
    const std::optional<ChannelParameters> channel = projectChannel(*network);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::optional<std::vector<NodeRoute>> planned;
    QString failure;
    // A failure of the plan is kept as text and shown only after the wait cursor is gone. The
    // comparison of the links needs no plan and still takes place.
    try {
        if (m_PlanSource)
            planned = m_PlanSource(*network, channel);
    } catch (const std::exception& error) {
        failure = QString::fromLocal8Bit(error.what());
    }
    // The model is evaluated with the project's calibrated channel if there is one, otherwise with
    // the nominal parameters of the network's band.
    const LinkComparison links = compareLinks(
        di, modelLinkMetrics(*network, channel.value_or(nominalChannelParameters(network->frequencyBand()))));
    QApplication::restoreOverrideCursor();
    if (!failure.isEmpty())
        prompts::message(this, failure);
    // Without a plan, one default route per node stands in, so the list still has the length of
    // the node count: 30 nodes give 30 empty routes.
    const CComparisonDisplay display = BuildComparisonDisplay(
        *network, di, links,
        planned.value_or(std::vector<NodeRoute>(static_cast<std::size_t>(network->nodeCount()))),
        localizedText);
    COutputEntryList summary = display.summary;
    if (!planned) {
        summary.push_back(COutputEntry::text("\n"));
        summary.push_back(COutputEntry::message(IDS_COMPARE_NOPLAN, {}, localizedText));
    }
    showOutput(summary, kPlanningPage);
    // An empty request takes the old links off the map before the new ones are drawn, in the same
    // order as in ShowDIResult.
    emit planningMapShowLinks(std::make_shared<DrawLinksRequest>(), std::nullopt);
    emit planningMapShowLinks(display.request, display.bounds);
    showDifferingDevices(display.differing);
    emit planningTabRequested();
}

void CResultsBar::OnCalibrate()
{
    CNetwork* network = m_Doc.GetCurrentNetwork();
    if (!network || m_strLastDIFile.isEmpty())
        return;
    const QString project = m_ProjectPath ? m_ProjectPath() : QString();
    // The path of the calibration file is derived from the project's path, so a project without a
    // file has no place to keep a calibration.
    if (project.isEmpty()) {
        prompts::message(this, uiText(IDS_CALIBRATION_NOPROJECTFILE));
        return;
    }
    const std::string path = calibrationPathOf(project.toStdString());
    CalibrationResult calibration;
    try {
        // The file is read again from its path, so changes made to it since it was chosen count.
        const DIMeasurements di = measureDI(ReadDIFile(m_strLastDIFile.toStdString()), *network);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        calibration = calibrateChannel(*network, di);
        QApplication::restoreOverrideCursor();
        if (calibration.links == 0) {
            prompts::message(this, uiText(IDS_CALIBRATION_NOREPORTS));
            return; // nothing was fitted, so the old calibration file stays
        }
        // The file is written before the document takes the values over. If writing throws, the
        // document keeps its old calibration and still agrees with the disk.
        writeCalibrationFile(path, calibration, network->frequencyBand());
        keepProjectCalibration(m_Doc, calibration, network->frequencyBand());
    } catch (const std::exception& error) {
        // The error may come from reading, before the wait cursor was set, from the fit, while it
        // is shown, or from writing, after it was restored. Only the second case leaves a cursor
        // to restore.
        if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        prompts::message(this, QString::fromLocal8Bit(error.what()));
        return;
    }
    COutputEntryList text = calibrationSummary(calibration, localizedText);
    text.push_back(COutputEntry::text("\n"));
    text.push_back(COutputEntry::message(IDS_CALIBRATION_SAVED, {fileNameOf(path)}, localizedText));
    showOutput(text, kPlanningPage);
}

void CResultsBar::ShowDIResult(const DIResult& result, const CNetwork& network, DIMode mode)
{
    showOutput({COutputEntry::text(std::string())});
    // The old links go first; the markers keep their aggregation state.
    emit planningMapShowLinks(std::make_shared<DrawLinksRequest>(), std::nullopt);
    DIDisplay display = BuildDIDisplay(result, network, mode);
    // With an output pane, an unusable result ends in a warning, and the map stays without links
    // because the old ones were removed above.
    if (!display.usable && m_pOutput) {
        showOutput({COutputEntry::message(IDS_HIGHPACKETCOUNT, {}, localizedText)});
        return;
    }
    auto request = std::make_shared<DrawLinksRequest>();
    *request->links = std::move(display.links);
    request->aggregationNodes = display.aggregationNodes;
    emit planningMapShowLinks(request, display.bounds);
}

void CResultsBar::LoadResults()
{
    // Keeps the load button disabled during the dialog and the load, even if the timer runs
    // updateCommandStates in the meantime.
    m_bLoading = true;
    updateCommandStates();
    const QString path = prompts::openFileName(this, uiText(MY_IDS_OPENFILE), kResultsFilter);
    QFile probe(path);
    // The file is opened once as a test, so that an unreadable one does not lead to a question
    // about saving or cost the user the open project. A cancelled dialog gives an empty path and
    // ends here as well.
    if (!path.isEmpty() && probe.open(QIODevice::ReadOnly)) {
        probe.close();
        // Loading gives up the present project, so it stops when the hook reports that saving was
        // not settled.
        if (m_SaveModified && !m_SaveModified())
            prompts::message(this, QStringLiteral("error will not proceed"));
        else
            load(path, path);
    }
    m_bLoading = false;
    updateCommandStates();
}

// Loads a file whose path comes from the caller, without a dialog. Unsaved changes are not asked
// about here, so the caller has to settle them first. Only the bare file name is kept for display,
// whereas LoadResults keeps the full path.
void CResultsBar::LoadHandedResults(const QString& path)
{
    m_bLoading = true;
    // The load retitles the document, which may be where `path` lives.
    const QString file = path; // NOLINT(performance-unnecessary-copy-initialization): see above
    load(file, QFileInfo(file).fileName());
    m_bLoading = false;
    updateCommandStates();
}

void CResultsBar::load(const QString& path, const QString& shownName)
{
    if (m_NewUntitled)
        m_NewUntitled();
    Reset();
    LoadedResults loaded;
    try {
        // Both calls may throw, and the table and rank vector are taken over only when both have
        // succeeded.
        loaded = loadResultsFile(path.toStdString());
        m_nCutEdges = static_cast<int>(minimalCutSize(loaded.firstLinkMetrics()));
    } catch (const std::exception& error) {
        // The project lost the previous results' network at the reset above, so their rows
        // could no longer be shown: the table stays empty.
        prompts::message(this, QString::fromLocal8Bit(error.what()));
        return;
    }
    m_Table = std::move(loaded.table);
    m_RankVector = std::move(loaded.rankVector);
    // -1 stands before the first row, so the next advance lands on row 0.
    m_Stepper.setCurrent(-1);
    m_strFileName = shownName;
    // The pointer is taken before the move below leaves loaded.network null. The network itself
    // lives on in the document.
    CNetwork* network = loaded.network.get();
    ImportResultNetwork(std::move(loaded.network));
    // Has to come last. If the page is already loaded, the map places its markers at once and may
    // call back into RefreshFromMap, which needs the table, the rank vector and the stepper to be
    // in place.
    if (m_pMap)
        m_pMap->showOnAnalysisMap(*network);
}

void CResultsBar::ImportResultNetwork(std::unique_ptr<CNetwork> network)
{
    CNetworksMap& networks = m_Doc.ensureNetworks();
    // Starts from begin() each time because removal takes the entry out of the map and would
    // invalidate an iterator held across it. Going through the document also lets its observers
    // drop their references to the network.
    while (!networks.empty())
        m_Doc.RemoveNetwork(*networks.begin()->second);
    // Copied before the call, since the network is moved from in the same argument list in which
    // its name is needed.
    const std::string name = network->name();
    CNetwork* raw = networks.insert(name, std::move(network));
    m_Doc.SetCurrentNetwork(raw);
    m_Networks.AddNetworkItem(*raw);
    // The node list may have null slots, which are skipped. Each node is pointed at its network
    // before its item is added.
    for (const auto& node : raw->nodes())
        if (node) {
            node->setNetwork(raw);
            m_Networks.AddNodeItem(*node);
        }
    if (raw->isCurrent())
        m_Networks.SelectNetworkItem(*raw);
}

// Runs once the analysis map has placed its markers. The stepper goes back before the first row,
// so ShowNextResult shows row 0 whatever was shown before.
void CResultsBar::RefreshFromMap()
{
    FillList();
    m_Stepper.setCurrent(-1);
    ShowNextResult();
}

void CResultsBar::FillList()
{
    // Without a map, the rows are built with a null network.
    m_pList->fill(resultListRows(m_Table, m_RankVector, m_pMap ? m_pMap->attachedNetwork() : nullptr),
                  m_Stepper.current());
}

QString CResultsBar::resultsFileName() const
{
    // The stored name is a full path after LoadResults and a bare name after LoadHandedResults;
    // both come out as the bare name.
    return QFileInfo(m_strFileName).fileName();
}

// Drops what belongs to the previous results and to the last DI-file. Calibration therefore needs
// a DI-file to be chosen again.
void CResultsBar::Reset()
{
    m_strLastDIFile.clear();
    showDifferingDevices({});
    m_Stepper.reset();
    m_Table = {};
    m_RankVector.reset();
    m_pList->clear();
    showOutput({COutputEntry::text(std::string())});
}

void CResultsBar::OnNext()
{
    ShowNextResult();
}

void CResultsBar::OnPrevious()
{
    // ShowNextResult advances before it shows a row, so the step back has to make up for that
    // advance too.
    m_Stepper.stepBack();
    ShowNextResult();
}

void CResultsBar::OnListActivated(int itemData)
{
    m_Stepper.activate(itemData);
    // Set only for the duration of the call, so ShowNextResult does not select again the row that
    // the user has just activated in the list.
    m_Stepper.setShownFromList(true);
    ShowNextResult();
    m_Stepper.setShownFromList(false);
}

void CResultsBar::ShowNextResult()
{
    const int row = m_Stepper.advance(static_cast<int>(m_Table.rowCount()));
    if (!m_pMap || !m_pMap->hasAnalysisView())
        return;
    emit analysisMapBusy(true);
    const CNetwork* network = m_pMap->attachedNetwork();
    CResultDisplay display = BuildResultDisplay(m_Table, static_cast<arma::uword>(row), network,
                                                static_cast<std::size_t>(m_nCutEdges), localizedText);
    // With no result, only the aggregation markings and the summary are sent; the busy state ends
    // below as in the normal case.
    if (display.noResults) {
        emit analysisMapShowLinks(display.aggregationRequest, linkBounds{});
        showOutput(display.summary);
    } else {
        COutputEntryList text = std::move(display.summary);
        text.push_back(COutputEntry::text("\n"));
        // The network can be null when the document has let go of it; the summary then goes out
        // without the line of network settings. Its name is kept in code page 1252 and has to be
        // converted for the output.
        if (network)
            text.push_back(
                COutputEntry::message(IDS_OUTPUTPANE_TEXT2,
                                      {m_strFileName.toStdString(), cp1252ToUtf8(network->name()),
                                       network->minAggNodes(), network->maxAggNodes(), network->dataRate()},
                                      localizedText));
        showOutput(text);
        // The markings go first and leave the bounds unset; the links that follow bring the bounds
        // of the view.
        emit analysisMapShowLinks(display.aggregationRequest, std::nullopt);
        // The warning replaces the summary just shown, and the links are not drawn.
        if (display.highPacketCount) {
            // The markings request ends the busy state when the map applies it.
            showOutput(display.repetitionWarning);
            return;
        }
        // Faint lines here; the tile renderer draws them opaque all the same.
        for (int i = 0; i < display.linkRequest->links->GetSize(); ++i)
            (*display.linkRequest->links)[i].strokeOpacity = 0.1;
        emit analysisMapShowLinks(display.linkRequest, display.bounds);
    }
    emit analysisMapBusy(false);
    // Keeps the list in step with the Next and Previous buttons.
    if (!m_Stepper.shownFromList())
        m_pList->selectRow(m_Stepper.current());
}
