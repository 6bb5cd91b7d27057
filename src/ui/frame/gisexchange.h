#pragma once
#include <QObject>

#include <optional>

#include "common/drawlinks.h"
#include "model/documentobserver.h"

class CEditHistory;
class CMapMarkerCalls;
class CSimulationBar;
class CVeloraDoc;
class QWidget;

// What the planning map shows besides its markers, followed from the link requests it is sent:
// the drawn links, the nodes marked as aggregation nodes and the hazards. The GIS exports of the
// window write exactly that.
class CShownMapLinks : public QObject, public CDocumentObserver {
    Q_OBJECT
public:
    explicit CShownMapLinks(CVeloraDoc& doc, QObject* parent = nullptr);
    ~CShownMapLinks() override;

    const CVXDrawLinkArray& links() const { return m_Links; }
    const std::vector<std::int32_t>& aggregationNodes() const { return m_AggregationNodes; }
    const std::vector<std::int32_t>& hazardNodes() const { return m_HazardNodes; }

    void contentsDeleting() override { clear(); }

public slots:
    // As the map view applies a request: links replaced, aggregation markings replaced unless the
    // request lists none, hazards replaced.
    void apply(DrawLinksRequestPtr request, std::optional<linkBounds> bounds);
    void clearLinks() { m_Links.RemoveAll(); }
    void clear();

private:
    CVeloraDoc& m_Doc;
    CVXDrawLinkArray m_Links;
    std::vector<std::int32_t> m_AggregationNodes;
    std::vector<std::int32_t> m_HazardNodes;
};

enum class GisFormat { GeoJson, Kml, Csv };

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
