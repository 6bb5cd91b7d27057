/*
 * Converts nodes to plain marker values and works out the difference between two lists of them.
 * markerChanges strips the equal start and end, then divides the rest into updates by index and a
 * single splice.
 */
#include "map/markerlooks.h"

#include <algorithm>

#include "model/codepage.h"
#include "model/network.h"

MarkerLook MarkerLook::of(const CNetworkNode* node, bool draggable)
{
    MarkerLook look;
    // An empty slot keeps the defaults for all other fields, so two empty slots compare equal
    // whatever `draggable` was.
    look.empty = node == nullptr;
    if (!node)
        return look;
    look.latitude = node->latitude();
    look.longitude = node->longitude();
    look.title = QString::fromStdString(cp1252ToUtf8(node->name()));
    look.draggable = draggable;
    look.aggregation = node->aggregation();
    return look;
}

QJsonObject MarkerLook::description() const
{
    QJsonObject d{{"lat", latitude}, {"lng", longitude},           {"draggable", draggable},
                  {"empty", empty},  {"aggregation", aggregation}, {"title", title}};
    if (hazard)
        d.insert(QStringLiteral("hazard"), true);
    return d;
}

MarkerChanges markerChanges(const std::vector<MarkerLook>& shown, const std::vector<MarkerLook>& wanted)
{
    const int n = static_cast<int>(shown.size());
    const int m = static_cast<int>(wanted.size());
    // The common start and end; a single removal or insertion touches nothing else.
    int head = 0;
    while (head < std::min(n, m) && shown[head] == wanted[head])
        ++head;
    int tail = 0;
    // Leaving out the head keeps a marker from being counted twice: from A A to A, head is 1, tail
    // 0, and one marker is removed at 1.
    while (tail < std::min(n, m) - head && shown[n - 1 - tail] == wanted[m - 1 - tail])
        ++tail;
    const int oldMiddle = n - head - tail;
    const int newMiddle = m - head - tail;
    const int inPlace = std::min(oldMiddle, newMiddle);
    MarkerChanges changes;
    // From A B C D to A X D, head and tail are 1 and inPlace is 1: index 1 is updated, then one
    // marker is removed at 2.
    for (int i = head; i < head + inPlace; ++i)
        if (!(shown[i] == wanted[i]))
            changes.updated.push_back(i);
    changes.spliceAt = head + inPlace;
    changes.removed = oldMiddle - inPlace;
    changes.inserted = newMiddle - inPlace;
    return changes;
}
