/*
 * Writes DI text from a metric matrix: plannedRoutes supplies each node's parent and hop count,
 * and the sorted matrix row supplies its neighbours.
 */
#include "analysis/digenerator.h"

#include <cmath>

#include "analysis/plannedroutes.h"
#include "analysis/reportedsnr.h"
#include "model/fieldchecks.h"
#include "model/network.h"

namespace {

// The node pointer is used directly, so every matrix index must name a node of the network.
std::string serialOf(const CNetwork& network, arma::uword node)
{
    return formatSerialNumber(network.node(static_cast<int>(node))->serialNumber());
}

} // namespace

std::string generateDIText(const CNetwork& network, const arma::mat& linkMetrics,
                           const arma::urowvec& aggregationNodes, int neighbourEntries, unsigned threads)
{
    const arma::uword n = linkMetrics.n_rows;
    const std::vector<NodeRoute> routes = plannedRoutes(linkMetrics, aggregationNodes, threads);
    std::string text;
    for (arma::uword i = 0; i < n; ++i) {
        const NodeRoute& route = routes[i];
        if (route.hops < 0)
            continue;
        text += serialOf(network, i) + ";";
        // Zero hops marks an aggregation node, written as "12;0;" without neighbours.
        if (route.hops == 0) {
            text += "0;\n";
            continue;
        }
        text += serialOf(network, static_cast<arma::uword>(route.parent)) + ";";
        const arma::uvec best = arma::sort_index(linkMetrics.row(i).t());
        int written = 0;
        // Skipped candidates do not count towards `neighbourEntries`, so the scan goes on to worse
        // neighbours.
        for (arma::uword k = 0; k < n && written < neighbourEntries; ++k) {
            const double m = linkMetrics(i, best(k));
            if (best(k) == i || !reportable(m))
                continue;
            // Rounds to whole 128ths: 1.3 becomes 166, which reads back as 1.296875.
            text += serialOf(network, best(k)) + "/" + std::to_string(std::lround(m * 128)) + ";";
            ++written;
        }
        text += "\n";
    }
    return text;
}
