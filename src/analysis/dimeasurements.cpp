#include "analysis/dimeasurements.h"

#include <algorithm>
#include <set>

#include "analysis/difile.h"
#include "analysis/serialindex.h"
#include "model/network.h"

namespace {

// The neighbours of one line, each known node once, its later entry winning. `slot` (one entry per
// node, -1 when free) finds an entry's place in the list and is freed again afterwards, so that a
// line costs memory after the nodes it names, however long it is.
std::vector<DIHeardNode> heardNodes(DILineCursor& cursor, const SerialIndex& nodes, std::vector<int>& slot,
                                    std::size_t& listLength, std::set<std::int32_t>& unknown)
{
    std::vector<DIHeardNode> heard;
    listLength = 0;
    NodeItemWithMetric entry;
    while (cursor.next(entry)) {
        ++listLength;
        const int k = nodes.find(entry.neighbourSerial);
        if (k < 0) {
            unknown.insert(entry.neighbourSerial);
            continue;
        }
        int& at = slot[static_cast<std::size_t>(k)];
        if (at < 0) {
            at = static_cast<int>(heard.size());
            heard.push_back({k, entry.metric});
        } else {
            heard[static_cast<std::size_t>(at)].metric = entry.metric;
        }
    }
    for (const DIHeardNode& h : heard)
        slot[static_cast<std::size_t>(h.node)] = -1;
    return heard;
}

} // namespace

int DIMeasurements::devicesMatched() const
{
    return static_cast<int>(
        std::count_if(devices.begin(), devices.end(), [](const DIDevice& d) { return d.hasLine; }));
}

bool DIMeasurements::silenceMeansUnheard(int i, int k) const
{
    const DIDevice& a = devices[static_cast<std::size_t>(i)];
    const DIDevice& b = devices[static_cast<std::size_t>(k)];
    // An aggregation node's line lists no neighbours at all, so it says nothing about them.
    const auto complete = [this](const DIDevice& d) { return !d.aggregation && d.listLength < longestList; };
    return a.hasLine && b.hasLine && (complete(a) || complete(b));
}

void DIMeasurements::forEachKnownPair(const PairVisitor& visit) const
{
    const std::size_t n = devices.size();
    // The reports that name each node, by their reporting device.
    std::vector<std::vector<std::pair<int, const DIHeardNode*>>> reportsOf(n);
    for (std::size_t i = 0; i < n; ++i)
        for (const DIHeardNode& h : devices[i].heard)
            reportsOf[static_cast<std::size_t>(h.node)].emplace_back(static_cast<int>(i), &h);
    std::vector<const DIHeardNode*> outward(n, nullptr);
    std::vector<const DIHeardNode*> inward(n, nullptr);
    for (std::size_t i = 0; i < n; ++i) {
        for (const DIHeardNode& h : devices[i].heard)
            outward[static_cast<std::size_t>(h.node)] = &h;
        for (const auto& [from, h] : reportsOf[i])
            inward[static_cast<std::size_t>(from)] = h;
        for (std::size_t k = i + 1; k < n; ++k) {
            const DIHeardNode* ik = outward[k];
            const DIHeardNode* ki = inward[k];
            if (ik || ki || (devices[i].hasLine && devices[k].hasLine))
                visit(static_cast<int>(i), static_cast<int>(k), ik, ki);
        }
        for (const DIHeardNode& h : devices[i].heard)
            outward[static_cast<std::size_t>(h.node)] = nullptr;
        for (const auto& [from, h] : reportsOf[i])
            inward[static_cast<std::size_t>(from)] = nullptr;
    }
}

DIMeasurements measureDI(std::string_view diText, const CNetwork& network)
{
    const int n = network.nodeCount();
    const SerialIndex nodes(network, n);
    DIMeasurements result;
    result.devices.resize(static_cast<std::size_t>(n));
    std::vector<int> slot(static_cast<std::size_t>(n), -1);
    std::set<std::int32_t> unknown;
    forEachDILine(diText, [&](std::string_view line) {
        DILineCursor cursor(line);
        const int i = nodes.find(cursor.clientSerial);
        const int j = nodes.find(cursor.parentSerial);
        // Whether the line has an entry is known only once one is read: a copy of the cursor looks.
        DILineCursor ahead = cursor;
        NodeItemWithMetric first;
        const bool aggregationLine = cursor.parentSerial == 0 && !ahead.next(first);
        if (i < 0 || (j < 0 && !aggregationLine)) {
            unknown.insert(i < 0 ? cursor.clientSerial : cursor.parentSerial);
            return;
        }
        DIDevice& device = result.devices[static_cast<std::size_t>(i)];
        device.hasLine = true;
        device.aggregation = j < 0;
        // A device that names itself has no parent.
        device.parent = j == i ? -1 : j;
        device.heard = heardNodes(cursor, nodes, slot, device.listLength, unknown);
        result.longestList = std::max(result.longestList, device.listLength);
    });
    result.unknownSerials.assign(unknown.begin(), unknown.end());
    return result;
}
