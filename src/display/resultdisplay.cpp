/*
 * Turns one row of a results table into the requests the map draws and the lines the output pane
 * prints. BuildResultDisplay leaves early when the row cannot be read, with noResultEntries adding
 * the reason if there is one. Otherwise the row's aggregation nodes feed the summary, the search
 * for nodes without a route and both marking requests. Node names pass through
 * aggregationNodesText and are converted from code page 1252 to UTF-8 before they become entries.
 */
#include "display/resultdisplay.h"

#include "common/figuretext.h"
#include "display/resultstepping.h"
#include "engine/routing.h"
#include "model/codepage.h"
#include "model/network.h"
#include "model/networkbounds.h"
#include "results/resultrow.h"
#include "strings/stringids.h"

namespace {

// Makes a new request on each call. BuildResultDisplay needs two separate ones, because hazards
// and links are later added to the second and must not show up in the first.
DrawLinksRequestPtr markingRequest(const std::vector<int>& aggregation)
{
    auto request = std::make_shared<DrawLinksRequest>();
    request->aggregationNodes.assign(aggregation.begin(), aggregation.end());
    return request;
}

// Nodes that no chain of links joins to the row's aggregation nodes: the run left their traffic
// out, and the display marks them as hazards and names them.
std::vector<int> nodesWithoutRoute(const arma::mat& linkMetrics, const std::vector<int>& aggregation)
{
    std::vector<arma::uword> sinks;
    // The sign is tested before the cast, as -1 would turn into a huge unsigned index. Indices
    // beyond the matrix are dropped: with 10 rows, 12 is not passed on.
    for (int a : aggregation)
        if (a >= 0 && static_cast<arma::uword>(a) < linkMetrics.n_rows)
            sinks.push_back(static_cast<arma::uword>(a));
    // Without a valid sink, or with a matrix that is not square, no search is made and no node is
    // reported.
    if (sinks.empty() || linkMetrics.n_rows != linkMetrics.n_cols)
        return {};
    std::vector<int> nodes;
    for (arma::uword node : unreachableNodes(linkMetrics, arma::urowvec(sinks)))
        nodes.push_back(static_cast<int>(node));
    return nodes;
}

// The braces make a list with one index, so a single node gets the same fallback to its number as
// a whole row does.
std::string nodeText(arma::uword index, const CNetwork* network)
{
    return cp1252ToUtf8(aggregationNodesText({static_cast<int>(index)}, network));
}

} // namespace

COutputEntryList noResultEntries(const QueueDiagnosis& reason, const CNetwork* network,
                                 const TextLookup& lookup)
{
    const std::vector<int> candidate(reason.candidate.begin(), reason.candidate.end());
    COutputEntryList entries;
    entries.push_back(COutputEntry::message(
        IDS_NORESULT_CLOSEST,
        {cp1252ToUtf8(aggregationNodesText(candidate, network)), figureText(reason.finalLongestQueue, 0),
         figureText(reason.meanLinksPerSlot, 1), std::to_string(reason.flowLinkCount),
         nodeText(reason.queueFrom, network), nodeText(reason.queueTo, network)},
        lookup));
    entries.push_back(COutputEntry::text(" "));
    entries.push_back(COutputEntry::message(IDS_NORESULT_AGGREGATION,
                                            {nodeText(reason.busiestAggregation, network),
                                             figureText(reason.aggregationArrivals, 0),
                                             figureText(reason.aggregationCapacity, 0)},
                                            lookup));
    return entries;
}

CResultDisplay BuildResultDisplay(const ResultsTable& table, arma::uword row, const CNetwork* network,
                                  std::size_t minimalCutSize, const TextLookup& lookup)
{
    CResultDisplay display;
    // A row past the end is treated like an empty table: with 3 rows, row 3 ends up here.
    // Returning from this branch leaves highPacketCount false, so the two flags are never both
    // set.
    if (table.rowCount() == 0 || table.columnCount() <= ColumnLinkFlows || row >= table.rowCount()) {
        display.noResults = true;
        display.aggregationRequest = std::make_shared<DrawLinksRequest>();
        display.summary.push_back(COutputEntry::message(IDS_NETWORKUNREALISABLE, {}, lookup));
        if (table.noResultReason()) {
            display.summary.push_back(COutputEntry::text("\n"));
            for (COutputEntry& entry : noResultEntries(*table.noResultReason(), network, lookup))
                display.summary.push_back(std::move(entry));
        }
        return display;
    }
    const std::vector<int> aggregation = aggregationIndices(table(row, ColumnApIndices));
    const arma::mat& linkMetrics = table(row, ColumnLinkMetrics);
    const arma::sp_mat linkFlows = table.linkFlows(row);
    display.bounds = computeLinkBounds(network);

    // Rows count from 0 but are shown from 1: row 0 of 12 reads 1 and 12.
    display.summary.push_back(COutputEntry::message(
        IDS_OUTPUTPANE_TEXT,
        {static_cast<int>(row + 1), static_cast<int>(table.rowCount()), static_cast<int>(minimalCutSize)},
        lookup));
    display.summary.push_back(
        COutputEntry::text(cp1252ToUtf8(": " + aggregationNodesText(aggregation, network))));
    const std::vector<int> unreachable = nodesWithoutRoute(linkMetrics, aggregation);
    if (!unreachable.empty()) {
        display.summary.push_back(COutputEntry::text("\n"));
        display.summary.push_back(COutputEntry::message(
            IDS_UNREACHABLENODES, {cp1252ToUtf8(aggregationNodesText(unreachable, network))}, lookup));
    }
    display.aggregationRequest = markingRequest(aggregation);

    // The flag does not stop the build; linkRequest is filled either way.
    display.highPacketCount = !HasUsableLinks(linkMetrics, linkFlows);
    if (display.highPacketCount)
        display.repetitionWarning.push_back(COutputEntry::message(IDS_HIGHPACKETCOUNT, {}, lookup));
    display.linkRequest = markingRequest(aggregation);
    display.linkRequest->hazardNodes.assign(unreachable.begin(), unreachable.end());
    if (network)
        *display.linkRequest->links = BuildResultLinks(linkMetrics, linkFlows, *network);
    return display;
}

DrawLinksRequestPtr flaggedMarkingRequest(const CNetwork* network)
{
    auto request = std::make_shared<DrawLinksRequest>();
    // Empty node slots are skipped; a null network gives an empty request, not a null pointer.
    if (network)
        for (int i = 0; i < network->nodeCount(); ++i)
            if (network->node(i) && network->node(i)->aggregation())
                request->aggregationNodes.push_back(i);
    return request;
}
