/*
 * Keeps a copy of the links and nodes last requested for a map, observing the document throughout
 * its lifetime.
 */
#include "ui/frame/shownmaplinks.h"

#include "model/veloradoc.h"

CShownMapLinks::CShownMapLinks(CVeloraDoc& doc, QObject* parent) : QObject(parent), m_Doc(doc)
{
    m_Doc.addObserver(this);
}

CShownMapLinks::~CShownMapLinks()
{
    m_Doc.removeObserver(this);
}

void CShownMapLinks::apply(const DrawLinksRequestPtr& request, std::optional<linkBounds>)
{
    if (!request)
        return;
    m_Links = *request->links;
    // An empty list leaves the earlier aggregation nodes in place; links and hazard nodes are
    // replaced by each request.
    if (!request->aggregationNodes.empty())
        m_AggregationNodes = request->aggregationNodes;
    m_HazardNodes = request->hazardNodes;
}

void CShownMapLinks::clear()
{
    m_Links.RemoveAll();
    m_AggregationNodes.clear();
    m_HazardNodes.clear();
}
