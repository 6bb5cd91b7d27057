#include "engine/fast/fastminimalcut.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <functional>
#include <vector>

#include <boost/graph/detail/d_ary_heap.hpp>
#include <boost/property_map/property_map.hpp>

#include "engine/fast/avx2clone.h"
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
    const arma::uword n = linkMetrics.n_rows;
    GoodLinks links;
    links.first.reserve(n + 1);
    links.first.push_back(0);
    for (arma::uword u = 0; u < n; ++u) {
        for (arma::uword v = 0; v < n; ++v)
            if (v != u && linkMetrics(std::max(u, v), std::min(u, v)) < limit)
                links.neighbours.push_back(v);
        links.first.push_back(links.neighbours.size());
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

// Loops the compiler can run over several entries at once, wider where the processor can.
VELORA_WITH_AVX2_CLONE int largest(const int* __restrict values, std::size_t count)
{
    int top = INT_MIN;
    for (std::size_t i = 0; i < count; ++i)
        top = std::max(top, values[i]);
    return top;
}

VELORA_WITH_AVX2_CLONE void addRow(int* __restrict sum, const int* __restrict row, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        sum[i] += row[i];
}

// The number of edges of a minimal cut (the edge connectivity), by contracting the graph one
// phase at a time on a matrix of link counts: O(n^3) in steps over contiguous rows, a fraction of
// one adjacency search per node. Every proper prefix of a search is a cut, so none has fewer edges.
int edgeConnectivity(const GoodLinks& links)
{
    const std::size_t n = links.first.size() - 1;
    // Row and column k belong to the k-th node still in the graph; a merged node's row and column
    // move to the place it leaves free.
    std::vector<int> weight(n * n, 0);
    for (std::size_t u = 0; u < n; ++u)
        for (std::size_t e = links.first[u]; e < links.first[u + 1]; ++e)
            weight[u * n + links.neighbours[e]] = 1;

    constexpr int kAdded = INT_MIN / 2; // keeps an added node below every key while rows add up
    std::vector<int> key(n);
    int best = INT_MAX;
    for (std::size_t m = n; m > 1 && best > 0; --m) {
        std::fill_n(key.begin(), m, 0);
        std::size_t previous = 0;
        std::size_t last = 0;
        for (std::size_t step = 0; step < m; ++step) {
            const int top = largest(key.data(), m);
            const std::size_t next =
                static_cast<std::size_t>(std::find(key.begin(), key.begin() + m, top) - key.begin());
            if (step + 1 == m)
                best = std::min(best, top);
            previous = last;
            last = next;
            addRow(key.data(), &weight[next * n], m);
            key[next] = kAdded;
        }
        // The last node of the phase merges into the one before it, and the node in the last
        // place moves into the place it leaves.
        int* merged = &weight[previous * n];
        const int* gone = &weight[last * n];
        addRow(merged, gone, m);
        merged[previous] = 0;
        for (std::size_t v = 0; v < m; ++v)
            weight[v * n + previous] = merged[v];
        const std::size_t moved = m - 1;
        if (last != moved) {
            for (std::size_t v = 0; v < m; ++v)
                weight[last * n + v] = weight[moved * n + v];
            for (std::size_t v = 0; v < m; ++v)
                weight[v * n + last] = weight[last * n + v];
            weight[last * n + last] = 0;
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
