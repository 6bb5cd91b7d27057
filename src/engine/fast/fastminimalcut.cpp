#include "engine/fast/fastminimalcut.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <functional>
#include <stdexcept>
#include <vector>

#include <boost/graph/detail/d_ary_heap.hpp>
#include <boost/property_map/property_map.hpp>

#include "engine/minimalcut.h"
#include "engine/parallel.h"

namespace {

// The good links of every node with the neighbours ascending: the order in which the graph
// library's adjacency list, filled pair by pair as ComputeMinimalCut fills it, hands them out.
struct GoodLinks {
    std::vector<std::size_t> first; // node u's neighbours are neighbours[first[u] .. first[u + 1])
    std::vector<std::size_t> neighbours;
};

GoodLinks goodLinksOf(const arma::mat& linkMetrics, double limit)
{
    // The lower triangle column by column, in memory order: column j gives node j its neighbours
    // above j and each of those the neighbour j, which arrive in ascending order either way.
    const arma::uword n = linkMetrics.n_rows;
    GoodLinks links;
    links.first.assign(n + 1, 0);
    for (arma::uword j = 0; j < n; ++j) {
        const double* column = linkMetrics.colptr(j);
        for (arma::uword i = j + 1; i < n; ++i)
            if (column[i] < limit) {
                ++links.first[i + 1];
                ++links.first[j + 1];
            }
    }
    for (arma::uword u = 0; u < n; ++u)
        links.first[u + 1] += links.first[u];
    links.neighbours.resize(links.first[n]);
    std::vector<std::size_t> next(links.first.begin(), links.first.end() - 1);
    for (arma::uword j = 0; j < n; ++j) {
        const double* column = linkMetrics.colptr(j);
        for (arma::uword i = j + 1; i < n; ++i)
            if (column[i] < limit) {
                links.neighbours[next[j]++] = i;
                links.neighbours[next[i]++] = j;
            }
    }
    return links;
}

// The best proper prefix of one search: the fewest crossing edges and the first prefix length
// that has them.
struct PrefixCut {
    int weight = INT_MAX;
    std::size_t length = 0;
};

// One maximum adjacency search with the graph library's priority queue (a 4-ary heap, largest
// key first), fed the same pushes and key updates in the same order as its own search.
class CAdjacencySearch {
public:
    explicit CAdjacencySearch(const GoodLinks& links)
        : m_Links(links), m_Keys(links.first.size() - 1), m_HeapIndex(m_Keys.size(), kNotInHeap),
          m_Visited(m_Keys.size())
    {
    }

    // Searches from `root`; `order`, when given, receives the nodes in the order they were visited.
    // No cut has fewer edges than `floor`, so the search ends when a prefix reaches it.
    PrefixCut run(std::size_t root, int floor, std::vector<std::size_t>* order)
    {
        const std::size_t n = m_Keys.size();
        Queue queue(KeyMap(m_Keys.data()), IndexMap(m_HeapIndex.data()));
        for (std::size_t v = 0; v < n; ++v) {
            m_Keys[v] = 0;
            queue.push(v);
        }
        m_Keys[root] += static_cast<int>(n + 1);
        queue.update(root);
        std::fill(m_Visited.begin(), m_Visited.end(), 0);

        PrefixCut best;
        int crossing = 0;
        std::size_t visited = 0;
        while (!queue.empty()) {
            const std::size_t u = queue.top();
            queue.pop();
            for (std::size_t e = m_Links.first[u]; e < m_Links.first[u + 1]; ++e) {
                const std::size_t v = m_Links.neighbours[e];
                crossing += m_Visited[v] ? -1 : 1;
                if (queue.contains(v)) {
                    ++m_Keys[v];
                    queue.update(v);
                }
            }
            m_Visited[u] = 1;
            ++visited;
            if (order)
                order->push_back(u);
            if (crossing < best.weight && visited < n) {
                best = {crossing, visited};
                if (crossing <= floor)
                    break;
            }
        }
        return best;
    }

private:
    using KeyMap = boost::iterator_property_map<int*, boost::identity_property_map>;
    using IndexMap = boost::iterator_property_map<std::size_t*, boost::identity_property_map>;
    using Queue = boost::d_ary_heap_indirect<std::size_t, 4, IndexMap, KeyMap, std::greater<int>>;
    static constexpr std::size_t kNotInHeap = static_cast<std::size_t>(-1);

    const GoodLinks& m_Links;
    std::vector<int> m_Keys;
    std::vector<std::size_t> m_HeapIndex;
    std::vector<char> m_Visited;
};

// A graph whose nodes may stand for several nodes merged, with integer edge weights: node u's
// edges are to[first[u] .. first[u + 1]) with weights weight[...].
struct WeightedGraph {
    std::vector<std::size_t> first;
    std::vector<std::size_t> to;
    std::vector<int> weight;

    std::size_t size() const { return first.size() - 1; }
};

// The graph with every node u merged into group[u] (groups 0 .. groups - 1), parallel edges
// summed and edges within a group dropped.
WeightedGraph contracted(const WeightedGraph& g, const std::vector<std::size_t>& group, std::size_t groups)
{
    std::vector<std::vector<std::pair<std::size_t, int>>> edges(groups);
    for (std::size_t u = 0; u < g.size(); ++u)
        for (std::size_t e = g.first[u]; e < g.first[u + 1]; ++e)
            if (group[u] != group[g.to[e]])
                edges[group[u]].emplace_back(group[g.to[e]], g.weight[e]);
    WeightedGraph merged;
    merged.first.push_back(0);
    for (auto& list : edges) {
        std::sort(list.begin(), list.end());
        for (std::size_t k = 0; k < list.size(); ++k) {
            if (k > 0 && list[k].first == list[k - 1].first) {
                merged.weight.back() += list[k].second;
                continue;
            }
            merged.to.push_back(list[k].first);
            merged.weight.push_back(list[k].second);
        }
        merged.first.push_back(merged.to.size());
    }
    return merged;
}

std::size_t findGroup(std::vector<std::size_t>& parent, std::size_t u)
{
    while (parent[u] != u)
        u = parent[u] = parent[parent[u]];
    return u;
}

// The number of edges of a minimal cut (the edge connectivity) on the sparse graph of the good
// links, by Nagamochi and Ibaraki's contraction: one maximum adjacency search per phase bounds the
// cut by every prefix it passes, and each edge it attaches with at least the bound joins two
// nodes that no smaller cut separates, so the phase merges them all. Every prefix of a search is a
// cut, so none has fewer edges than the result.
int edgeConnectivity(const GoodLinks& links)
{
    WeightedGraph g{links.first, links.neighbours, std::vector<int>(links.neighbours.size(), 1)};
    int best = INT_MAX;
    for (std::size_t u = 0; u < g.size(); ++u)
        best = std::min(best, static_cast<int>(g.first[u + 1] - g.first[u]));
    std::vector<int> attached;
    std::vector<char> visited;
    std::vector<std::size_t> parent;
    // The search's queue: nodes by their attachment to the visited part, entries left behind
    // when a node's attachment grows and skipped when met.
    std::vector<std::vector<std::size_t>> buckets;
    while (g.size() > 1 && best > 0) {
        const std::size_t n = g.size();
        attached.assign(n, 0);
        visited.assign(n, 0);
        parent.resize(n);
        for (std::size_t u = 0; u < n; ++u)
            parent[u] = u;
        const auto join = [&](std::size_t a, std::size_t b) {
            parent[findGroup(parent, a)] = findGroup(parent, b);
        };

        int largestDegree = 0;
        for (std::size_t u = 0; u < n; ++u) {
            int degree = 0;
            for (std::size_t e = g.first[u]; e < g.first[u + 1]; ++e)
                degree += g.weight[e];
            largestDegree = std::max(largestDegree, degree);
        }
        buckets.resize(static_cast<std::size_t>(largestDegree) + 1);
        for (auto& bucket : buckets)
            bucket.clear();
        buckets[0].push_back(0);
        std::size_t top = 0;
        long long crossing = 0;
        std::size_t seen = 0;
        std::size_t previous = 0;
        std::size_t last = 0;
        while (seen < n) {
            while (top > 0 && buckets[top].empty())
                --top;
            if (buckets[top].empty()) {
                best = 0; // a part that no good link reaches
                break;
            }
            const std::size_t u = buckets[top].back();
            buckets[top].pop_back();
            if (visited[u] || static_cast<std::size_t>(attached[u]) != top)
                continue;
            visited[u] = 1;
            ++seen;
            previous = last;
            last = u;
            int degree = 0;
            for (std::size_t e = g.first[u]; e < g.first[u + 1]; ++e) {
                degree += g.weight[e];
                const std::size_t v = g.to[e];
                if (visited[v])
                    continue;
                attached[v] += g.weight[e];
                if (attached[v] >= best)
                    join(u, v);
                const auto key = static_cast<std::size_t>(attached[v]);
                buckets[key].push_back(v);
                top = std::max(top, key);
            }
            crossing += degree - 2 * attached[u];
            if (seen < n)
                best = static_cast<int>(std::min<long long>(best, crossing));
        }
        if (best == 0)
            break;
        // The last node's edges all cross the last proper prefix, so it and the one before it
        // are as connected as its degree, which is no cut below the bound.
        join(previous, last);
        std::vector<std::size_t> group(n);
        std::vector<std::size_t> number(n, static_cast<std::size_t>(-1));
        std::size_t groups = 0;
        for (std::size_t u = 0; u < n; ++u) {
            const std::size_t root = findGroup(parent, u);
            if (number[root] == static_cast<std::size_t>(-1))
                number[root] = groups++;
            group[u] = number[root];
        }
        g = contracted(g, group, groups);
        for (std::size_t u = 0; u < g.size() && g.size() > 1; ++u) {
            int degree = 0;
            for (std::size_t e = g.first[u]; e < g.first[u + 1]; ++e)
                degree += g.weight[e];
            best = std::min(best, degree);
        }
    }
    return best;
}

// Below this many nodes a search takes microseconds and threads only cost their start.
constexpr std::size_t kNodesPerThread = 32;

} // namespace

CutEdgeList ComputeMinimalCutFast(const arma::mat& linkMetrics, double limit, unsigned threads)
{
    const std::size_t n = linkMetrics.n_rows;
    if (n < 2)
        return ComputeMinimalCut(linkMetrics, limit); // the graph library's own error
    const GoodLinks links = goodLinksOf(linkMetrics, limit);

    // The roots are searched in ascending order; once one reaches the fewest edges a cut can have,
    // no later root can win, while the earlier ones still running may.
    const int floor = edgeConnectivity(links);
    std::vector<PrefixCut> perRoot(n);
    std::atomic<std::size_t> nextRoot{0};
    std::atomic<std::size_t> lastNeeded{n - 1};
    const auto work = [&](unsigned) {
        CAdjacencySearch search(links);
        for (std::size_t r = nextRoot.fetch_add(1); r <= lastNeeded.load(); r = nextRoot.fetch_add(1)) {
            perRoot[r] = search.run(r, floor, nullptr);
            if (perRoot[r].weight <= floor) {
                std::size_t needed = lastNeeded.load();
                while (r < needed && !lastNeeded.compare_exchange_weak(needed, r)) {
                }
            }
        }
    };
    runOnThreads(threadsFor(threads, n, kNodesPerThread), work);

    // The first root with the fewest crossing edges wins, as in the library's loop over the roots.
    std::size_t bestRoot = 0;
    for (std::size_t r = 1; r <= lastNeeded.load(); ++r)
        if (perRoot[r].weight < perRoot[bestRoot].weight)
            bestRoot = r;
    std::vector<std::size_t> order;
    order.reserve(n);
    CAdjacencySearch search(links);
    const PrefixCut best = search.run(bestRoot, floor, &order);
    std::vector<char> side(n, 0);
    for (std::size_t k = 0; k < best.length; ++k)
        side[order[k]] = 1;
    return crossingGoodLinks(linkMetrics, limit, side);
}

std::size_t minimalCutSize(const arma::mat& linkMetrics)
{
    return ComputeMinimalCutFast(linkMetrics, goodLinkLimit, defaultEngineThreads()).size();
}

std::size_t goodLinkConnectivity(const arma::mat& linkMetrics, double limit)
{
    if (linkMetrics.n_rows < 2)
        return ComputeMinimalCut(linkMetrics, limit).size(); // the graph library's own error
    return static_cast<std::size_t>(edgeConnectivity(goodLinksOf(linkMetrics, limit)));
}

CGoodLinkGraph::CGoodLinkGraph(const arma::mat& linkMetrics, double limit) : m_dLimit(limit)
{
    GoodLinks links = goodLinksOf(linkMetrics, limit);
    m_First = std::move(links.first);
    m_Neighbours = std::move(links.neighbours);
}

std::size_t CGoodLinkGraph::connectivityWithNode(arma::uword x, const arma::vec& metricsOfX) const
{
    const std::size_t n = m_First.size() - 1;
    if (n < 2)
        throw std::invalid_argument("the input graph must have at least two vertices.");
    // The order of the neighbours does not matter to the connectivity.
    GoodLinks links;
    links.first.reserve(n + 1);
    links.first.push_back(0);
    links.neighbours.reserve(m_Neighbours.size() + n);
    for (std::size_t u = 0; u < n; ++u) {
        if (u == x) {
            for (std::size_t v = 0; v < n; ++v)
                if (v != x && metricsOfX(v) < m_dLimit)
                    links.neighbours.push_back(v);
        } else {
            for (std::size_t e = m_First[u]; e < m_First[u + 1]; ++e)
                if (m_Neighbours[e] != x)
                    links.neighbours.push_back(m_Neighbours[e]);
            if (metricsOfX(u) < m_dLimit)
                links.neighbours.push_back(x);
        }
        links.first.push_back(links.neighbours.size());
    }
    return static_cast<std::size_t>(edgeConnectivity(links));
}
