/*
 * Collects what the window's panes show and turns it, with the current network, into a PDF report.
 * shownReportInputs chooses between the analysis and the simulation results and passes them on by
 * pointer; exportPlanningReport asks for a path, builds the report from those inputs and writes
 * it. Failures from reading, building and writing all meet in one error text, shown after the busy
 * cursor has gone.
 */
#include "ui/frame/reportexport.h"

#include <QGuiApplication>

#include <optional>
#include <stdexcept>
#include <string>

#include "analysis/difile.h"
#include "display/planningreport.h"
#include "model/safefile.h"
#include "model/veloradoc.h"
#include "report/planningreportwriter.h"
#include "report/reportfile.h"
#include "tiles/tilesourcesettings.h"
#include "ui/analysis/resultsbar.h"
#include "ui/app/modeltext.h"
#include "ui/app/uitext.h"
#include "ui/frame/filecommands.h"
#include "ui/frame/mainframe.h"
#include "ui/frame/veloraapp.h"
#include "ui/simulation/simulationbar.h"
#include "ui/widgets/prompts.h"

namespace {

// The wait cursor for as long as the report takes.
class CBusyCursor {
public:
    CBusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CBusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    // A copy would restore the override cursor a second time, so copying is ruled out.
    CBusyCursor(const CBusyCursor&) = delete;
    CBusyCursor& operator=(const CBusyCursor&) = delete;
};

// The report goes next to its project, under the project's name.
QString reportProposal(const CVeloraDoc&, const CNetwork& network)
{
    if (CVeloraApp* app = CVeloraApp::instance(); app && app->mainFrame())
        return app->mainFrame()->fileCommands().proposedPath(QStringLiteral("pdf"));
    // Without a main frame to ask, the network's name serves as the proposal.
    return fromModel(network.name());
}

ShownReportInputs withResults(ShownReportInputs inputs, const ResultsTable& table,
                              const arma::mat& rankVector, int row, const QString& file)
{
    // Only the addresses of the table and ranks are kept, so the pane's results must outlive the
    // returned inputs and stay unchanged until the report is built.
    inputs.table = &table;
    inputs.rankVector = &rankVector;
    // A negative row, as when no row is selected, falls back to the first result.
    inputs.row = row < 0 ? 0 : row;
    inputs.resultsFile = file;
    return inputs;
}

} // namespace

ShownReportInputs shownReportInputs(const CMainFrame& frame)
{
    ShownReportInputs inputs;
    inputs.projectFile = frame.fileCommands().title();
    const CSimulationBar* simulation = frame.simulationBar();
    const CResultsBar* analysis = frame.resultsBar();
    if (analysis)
        inputs.diFile = analysis->lastDIFile();
    const bool analysisHasRows = analysis && analysis->results().rowCount() > 0;
    // Results of an earlier state of the network are not reported on the network as it is now.
    const bool simulationHasRows =
        simulation && simulation->results().rowCount() > 0 && simulation->resultsCurrent();
    // Analysis results win when their pane is in front, or when the simulation has no current
    // rows. With rows in both and the configuration pane in front, the simulation's are taken.
    if (analysisHasRows && (frame.activeCategory() == CMainFrame::Category::Analysis || !simulationHasRows))
        return withResults(inputs, analysis->results(), analysis->rankVector(), analysis->currentIndex(),
                           analysis->resultsFileName());
    if (simulationHasRows)
        return withResults(inputs, simulation->results(), simulation->rankVector(),
                           simulation->currentIndex(), QString());
    // The table and ranks stay null here, and the report is built without results; a DI-file may
    // still be named.
    return inputs;
}

void exportPlanningReport(QWidget* parent, CVeloraDoc& doc, const ShownReportInputs& shown)
{
    const CNetwork* network = doc.existingCurrentNetwork();
    if (!network)
        return;
    const QString path =
        prompts::saveFileName(parent, uiTextByName("FILE_EXPORT_REPORT").remove(QLatin1Char('&')),
                              reportProposal(doc, *network), QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    // Declared outside the block so that the text outlives the busy cursor, which the block's end
    // restores before the message opens.
    QString error;
    {
        const CBusyCursor busy;
        try {
            CPlanningReport::Facts facts;
            facts.projectFile = shown.projectFile.toStdString();
            facts.date = reportDateToday();
            std::optional<ReportResults> results;
            // Both pointers are dereferenced below, so results are added only when table and ranks
            // are present.
            if (shown.table && shown.rankVector)
                results.emplace(ReportResults{*shown.table, *shown.rankVector,
                                              static_cast<arma::uword>(shown.row),
                                              shown.resultsFile.toStdString()});
            std::string diText;
            std::optional<ReportDI> di;
            if (!shown.diFile.isEmpty()) {
                // The file is read again at export time, so the report describes its present
                // content.
                diText = ReadDIFile(shown.diFile.toStdString());
                di.emplace(ReportDI{diText, fileNameOf(shown.diFile.toStdString())});
            }
            error =
                writePlanningReport(path, BuildPlanningReport(*network, facts, results, di),
                                    ReportMapSource::fromSettings(CTileSourceSettings::load().offlineMap));
        } catch (const std::exception& e) {
            // Exceptions from reading the DI-file or building the report join the writer's own
            // error text.
            error = QString::fromStdString(e.what());
        }
    }
    if (!error.isEmpty())
        prompts::message(parent, uiTextByName("IDS_REPORT_NOTWRITTEN") + QStringLiteral("\n\n") + error);
}
