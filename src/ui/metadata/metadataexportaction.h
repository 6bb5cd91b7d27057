#pragma once

class CVeloraDoc;
class QWidget;

// "Export metadata": the current network's node records as a tab-separated text file, saved
// under a name the planner gives in the metadata save dialog (default "MD.txt").
bool canExportMetadata(CVeloraDoc& doc);
void exportNetworkMetadata(QWidget* parent, CVeloraDoc& doc);
