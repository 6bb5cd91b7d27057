#pragma once

class CEditHistory;
class CMapMarkerCalls;
class CShownMapLinks;
class CSimulationBar;
class CVeloraDoc;
class QWidget;

// The program's own GeoJSON, KML and CSV writers, or a GIS file in a format GDAL writes, chosen
// by its extension.
enum class GisFormat { GeoJson, Kml, Csv, Gis };

// File > Import nodes...: a node table into the current network, all or nothing. Bad rows are
// listed with their line numbers and nothing changes; otherwise the nodes are added as placed
// nodes (the tree hears of them), shown as markers on `map` and the project is marked modified.
// With a history the import is one step of it.
void importNodeTable(QWidget* parent, CVeloraDoc& doc, CMapMarkerCalls* map, CEditHistory* history = nullptr);

// File > Export: the current network as the planning map shows it (links, markings, hazards).
// When the links are exactly those of a result the simulation pane holds (the one it shows, or
// the best one drawn after a run), the export carries that result with each link's quality and
// flow; otherwise (a DI analysis, the weak-node display) the links as drawn.
bool canExportNetwork(CVeloraDoc& doc);
void exportShownNetwork(QWidget* parent, CVeloraDoc& doc, const CShownMapLinks& shown, GisFormat format,
                        const CSimulationBar* simulation);
