#pragma once
#include <QString>

#include <armadillo>

#include "common/resultstable.h"

class CMainFrame;
class CVeloraDoc;
class QWidget;

// What the window shows that the planning report describes besides the current network.
struct ShownReportInputs {
    QString projectFile;                   // the document's file title
    const ResultsTable* table = nullptr;   // the results a pane holds; none without
    const arma::mat* rankVector = nullptr; // their ranks
    int row = 0;                           // the result shown, counted from 0
    QString resultsFile;                   // the name of their file; empty for a run's results
    QString diFile;                        // the DI-file the analysis pane showed last, or empty
};

// The inputs of the window as it stands: the results of the pane in front when it holds any,
// else those of the simulation pane or the network analysis pane, with the row each shows.
ShownReportInputs shownReportInputs(const CMainFrame& frame);

// File > Export > Planning report...: the PDF of the current network in the window's language,
// under a name the planner chooses, written through a temporary file with a busy cursor meanwhile.
// A report that cannot be made or written is told in a message and leaves no file.
void exportPlanningReport(QWidget* parent, CVeloraDoc& doc, const ShownReportInputs& shown);
