#pragma once
#include <cstddef>
#include <vector>

#include "common/drawlinks.h"
#include "common/resultstable.h"
#include "display/outputentry.h"

class CNetwork;

// What the map and the output pane show for one row of a results table: the aggregation
// markings, the summary text and the coloured links. The drawing step after a run shows row 0;
// the simulation and analysis panes show the row the planner steps to.
struct CResultDisplay {
    // No rows: the network cannot be realised. The map gets `aggregationRequest` (no links, no
    // markings) with zero bounds; the output pane gets `summary` (IDS_NETWORKUNREALISABLE).
    bool noResults = false;
    // No usable link (no finite metric below 10, or no finite flow): the output pane is
    // restarted with `repetitionWarning` (IDS_HIGHPACKETCOUNT) instead of showing links.
    bool highPacketCount = false;
    // Marks the row's aggregation nodes and clears the links, before the links arrive.
    DrawLinksRequestPtr aggregationRequest;
    // The row's links with another copy of the aggregation nodes, and as hazards the nodes that
    // have no route to any of them; null when there are no rows.
    DrawLinksRequestPtr linkRequest;
    linkBounds bounds;
    // IDS_OUTPUTPANE_TEXT (result number, number of rows, minimal cut size) and ": " with the
    // aggregation nodes' names, then IDS_UNREACHABLENODES with the names of the nodes without a
    // route when there are any; for no rows IDS_NETWORKUNREALISABLE, followed by what held up the
    // candidate set that came closest when the table knows it (see noResultEntries).
    COutputEntryList summary;
    COutputEntryList repetitionWarning;
};

// Builds the display of `row` (0-based) of `table` for the network the table was computed for.
// `minimalCutSize` is the number of edges of the run's minimal cut; texts come from `lookup`.
CResultDisplay BuildResultDisplay(const ResultsTable& table, arma::uword row, const CNetwork* network,
                                  std::size_t minimalCutSize, const TextLookup& lookup);

// Why a run kept no candidate set, in two sentences: IDS_NORESULT_CLOSEST (the candidate set
// that came closest, its longest queue, how many of the links with traffic shared a slot on
// average and the link with the longest queue) and IDS_NORESULT_AGGREGATION (the busiest
// aggregation node's bits per slot against what its best link carries on its own).
COutputEntryList noResultEntries(const QueueDiagnosis& reason, const CNetwork* network,
                                 const TextLookup& lookup);

// A request without links or hazards that marks the network's flagged aggregation nodes: what the
// planning map shows once the links of a result or an analysis are withdrawn.
DrawLinksRequestPtr flaggedMarkingRequest(const CNetwork* network);
