/*
 * Places names greedily: the squares around all markers go into a grid first, then each name in
 * turn tries eight directions at three growing distances and takes the first free box. A box once
 * taken joins the grid, so later names give way to earlier ones and the order of the input decides
 * who wins. The result runs parallel to the input, and a name without a place keeps its default
 * empty box.
 */
#include "report/maplabels.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

// The rectangles placed so far, found by the grid cells they cover.
class CRectGrid {
public:
    explicit CRectGrid(double cell) : m_fCell(cell) {}

    bool overlaps(const QRectF& r) const
    {
        bool hit = false;
        forCells(r, [&](long long key) {
            const auto it = m_Cells.find(key);
            if (it == m_Cells.end())
                return;
            for (std::size_t i : it->second)
                hit = hit || m_Rects[i].intersects(r);
        });
        return hit;
    }

    void add(const QRectF& r)
    {
        // The rectangle goes in first, because the cells store its index, size() - 1.
        m_Rects.push_back(r);
        forCells(r, [&](long long key) { m_Cells[key].push_back(m_Rects.size() - 1); });
    }

private:
    template <class F> void forCells(const QRectF& r, F&& f) const
    {
        // Rounding down rather than towards zero keeps negative coordinates apart: with cells of
        // 10, -5 falls in cell -1, not 0.
        const auto first = [&](double v) { return static_cast<long long>(std::floor(v / m_fCell)); };
        // Two cells that shared a key would only cost extra comparisons, since overlaps() tests
        // the rectangles themselves.
        for (long long y = first(r.top()); y <= first(r.bottom()); ++y)
            for (long long x = first(r.left()); x <= first(r.right()); ++x)
                f(y * 1000003LL + x);
    }

    double m_fCell;
    std::vector<QRectF> m_Rects;
    std::unordered_map<long long, std::vector<std::size_t>> m_Cells;
};

// The name's box in direction (dx, dy) from the marker, `distance` away from its centre.
QRectF boxAt(const MapLabel& label, double dx, double dy, double distance)
{
    const QSizeF s = label.size;
    const QPointF c = label.anchor + QPointF(dx, dy) * distance;
    const double left = dx > 0 ? c.x() : dx < 0 ? c.x() - s.width() : c.x() - s.width() / 2;
    const double top = dy > 0 ? c.y() : dy < 0 ? c.y() - s.height() : c.y() - s.height() / 2;
    return {left, top, s.width(), s.height()};
}

} // namespace

std::vector<PlacedLabel> placeMapLabels(const std::vector<MapLabel>& labels, QSizeF picture)
{
    // Starting at 1 keeps the division by the cell size valid when there are no labels or all
    // sizes are zero.
    double cell = 1.0;
    for (const MapLabel& l : labels)
        cell = std::max({cell, l.size.height() * 2, l.radius * 4});
    CRectGrid taken(cell);
    for (const MapLabel& l : labels)
        taken.add(QRectF(l.anchor - QPointF(l.radius, l.radius), QSizeF(2 * l.radius, 2 * l.radius)));
    const QRectF inside(QPointF(0, 0), picture);
    // Right first, as a reader expects a name; then left, above, below and the corners.
    static constexpr double kDirections[][2] = {{1, 0},  {-1, 0},  {0, -1}, {0, 1},
                                                {1, -1}, {-1, -1}, {1, 1},  {-1, 1}};
    std::vector<PlacedLabel> placed(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const MapLabel& l = labels[i];
        for (double distance : {1.5, 3.5, 6.0}) {
            for (const auto& d : kDirections) {
                // Dividing by the norm puts a corner box as far from the centre as a side box. At
                // 1.5 radii a diagonal moves about 1.06 radii each way, just clear of the marker's
                // own square, which is in the grid too.
                const double norm = std::hypot(d[0], d[1]);
                const QRectF box = boxAt(l, d[0] / norm, d[1] / norm, l.radius * distance);
                if (!inside.contains(box) || taken.overlaps(box))
                    continue;
                // Only the nearest distance, 1.5, goes without a leader; 3.5 and 6.0 get one.
                placed[i] = {box, distance > 2.0};
                break;
            }
            if (placed[i].placed())
                break;
        }
        if (placed[i].placed())
            taken.add(placed[i].box);
    }
    return placed;
}
