/*
 * Judges whether a layout would survive the loss of a few links, by the size of its minimal cut,
 * and lets the planner decide when it would not. For a small cut it gathers the weak nodes and a
 * drawing of the good links into one warning, then blocks the run until the session has an answer.
 */
#include "engine/robustness.h"

#include <algorithm>

#include "engine/minimalcut.h"
#include "engine/run/runcontext.h"
#include "engine/run/runnotifier.h"
#include "engine/run/runsession.h"

namespace {

std::vector<std::int32_t> toInt32(const auto& indices)
{
    std::vector<std::int32_t> out;
    out.reserve(indices.size());
    for (auto index : indices)
        out.push_back(static_cast<std::int32_t>(index));
    return out;
}

// A pair is drawn once, and one good direction is enough. goodLinkCount looks at a single column
// instead, so the two agree only when the metrics are symmetric.
DrawLinksRequestPtr goodLinksRequest(const arma::mat& linkMetrics, const NodeDegrees& nodes)
{
    auto request = std::make_shared<DrawLinksRequest>();
    const arma::uword n = linkMetrics.n_rows;
    for (arma::uword i = 0; i < n; ++i)
        for (arma::uword j = i + 1; j < n; ++j)
            if (std::min(linkMetrics(i, j), linkMetrics(j, i)) < goodLinkLimit)
                request->links->Add({nodes.latitudes(i), nodes.longitudes(i), nodes.latitudes(j),
                                     nodes.longitudes(j), "#C0C0C0", 1.0, 1.0});
    return request;
}

} // namespace

arma::uword goodLinkCount(const arma::mat& linkMetrics, arma::uword i)
{
    // The diagonal entry is counted too if it lies below the limit.
    return arma::accu(linkMetrics.col(i) < goodLinkLimit);
}

std::vector<arma::uword> weakNodes(const arma::mat& linkMetrics, arma::uword cutSize)
{
    std::vector<arma::uword> weak;
    for (arma::uword i = 0; i < linkMetrics.n_cols; ++i) {
        const arma::uword g = goodLinkCount(linkMetrics, i);
        // With a cut of 3 edges, nodes with 0 to 4 good links are weak. With a cut of 7, a node
        // with exactly 7 is listed as well, because cutting off that node alone takes no more
        // links than the cut has.
        if (g == cutSize || g < robustDegree)
            weak.push_back(i);
    }
    return weak;
}

bool CheckRobustness(const arma::mat& linkMetrics, const CutEdgeList& cut,
                     const arma::urowvec& aggregationIndices, const NodeDegrees& nodes, CRunContext& context)
{
    const arma::uword c = cut.size();
    const std::vector<arma::uword> weak = weakNodes(linkMetrics, c);
    if (c >= robustDegree)
        return true;

    RobustnessWarning warning{{cut, weak}, goodLinksRequest(linkMetrics, nodes), {}};
    warning.goodLinks->aggregationNodes = toInt32(aggregationIndices);
    warning.goodLinks->hazardNodes = toInt32(weak);
    // The spans only view the memory of the node vectors, which `nodes` itself holds by reference.
    warning.bounds =
        computeLinkBounds(std::span<const double>(nodes.latitudes.memptr(), nodes.latitudes.n_elem),
                          std::span<const double>(nodes.longitudes.memptr(), nodes.longitudes.n_elem));

    // Expected first, so that an answer given the instant the warning appears is not lost.
    CRunSession& session = context.session();
    session.expectWarningAnswer();
    context.notifier().robustnessWarning(warning);
    // Blocks this thread, so the answer has to come from the notifier call above or from another
    // thread.
    const bool goOn = session.waitForWarningAnswer();
    context.notifier().warningAnswered(goOn);
    return goOn;
}
