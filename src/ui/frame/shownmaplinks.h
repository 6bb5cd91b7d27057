#pragma once
#include <QObject>

#include <optional>

#include "common/drawlinks.h"
#include "model/documentobserver.h"

class CVeloraDoc;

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

    void documentChanged(const DocumentChange& change) override
    {
        if (change.kind == DocumentChangeKind::ContentsDeleted)
            clear();
    }

public slots:
    // As the map view applies a request: links replaced, aggregation markings replaced unless the
    // request lists none, hazards replaced.
    void apply(const DrawLinksRequestPtr& request, std::optional<linkBounds> bounds);
    void clearLinks() { m_Links.RemoveAll(); }
    void clear();

private:
    CVeloraDoc& m_Doc;
    CVXDrawLinkArray m_Links;
    std::vector<std::int32_t> m_AggregationNodes;
    std::vector<std::int32_t> m_HazardNodes;
};
