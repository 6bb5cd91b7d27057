#include "report/reportmap.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/linkcolour.h"
#include "model/worldposition.h"
#include "report/maplabels.h"
#include "report/reporttext.h"
#include "tiles/basetiles.h"

namespace {

constexpr double kTileSize = 256.0;
constexpr int kDeepestTileZoom = 19;
constexpr double kEarthCircumference = 40075016.686; // metres at the equator
// The smallest extent shown, in world units at zoom 0 (about 250 m at mid latitudes), so that a
// single node or a row of nodes still gets a map around it.
constexpr double kMinimumSpan = 0.001;

// The part of the world the picture shows, in world units at zoom 0, and its scale.
struct View {
    double left = 0.0;
    double top = 0.0;
    double scale = 1.0; // picture pixels per world unit

    QPointF toPicture(double latitude, double longitude) const
    {
        const WorldPosition w = worldPositionOf(latitude, longitude);
        return {(w.x - left) * scale, (w.y - top) * scale};
    }
};

View fitView(const CPlanningReport& report, const std::vector<int>& focus, int width, int& height)
{
    double minX = 256.0, minY = 256.0, maxX = 0.0, maxY = 0.0;
    std::vector<char> shown(report.nodes.size(), focus.empty() ? 1 : 0);
    for (int i : focus)
        if (i >= 0 && static_cast<size_t>(i) < shown.size())
            shown[static_cast<size_t>(i)] = 1;
    for (size_t i = 0; i < report.nodes.size(); ++i) {
        const CPlanningReport::Node& node = report.nodes[i];
        if (!node.present || !shown[i])
            continue;
        const WorldPosition w = worldPositionOf(node.latitude, node.longitude);
        minX = std::min(minX, w.x);
        maxX = std::max(maxX, w.x);
        minY = std::min(minY, w.y);
        maxY = std::max(maxY, w.y);
    }
    if (minX > maxX) { // no node: the whole world
        minX = minY = 0.0;
        maxX = maxY = 256.0;
    }
    // A margin of a tenth on every side keeps the outer markers and their names inside.
    const double spanX = std::max(maxX - minX, kMinimumSpan) * 1.2;
    const double spanY = std::max(maxY - minY, kMinimumSpan) * 1.2;
    height = static_cast<int>(std::clamp(width * spanY / spanX, width * 0.6, width * 1.25));
    View view;
    view.scale = std::min(width / spanX, height / spanY);
    view.left = (minX + maxX) / 2.0 - width / view.scale / 2.0;
    view.top = (minY + maxY) / 2.0 - height / view.scale / 2.0;
    return view;
}

// Draws the base tiles under the view at the zoom whose pixels come closest to the picture's, a
// missing one from the nearest coarser level that is there; returns whether any was found.
bool drawTiles(QPainter& painter, const View& view, QSize size, const CBaseTiles& tiles)
{
    const int zoom = std::clamp(static_cast<int>(std::lround(std::log2(view.scale))), 0, kDeepestTileZoom);
    const double tileWorld = kTileSize / std::ldexp(1.0, zoom); // world units per tile
    const double count = std::ldexp(1.0, zoom);
    const int firstX = std::max(0, static_cast<int>(std::floor(view.left / tileWorld)));
    const int firstY = std::max(0, static_cast<int>(std::floor(view.top / tileWorld)));
    const int lastX = static_cast<int>(
        std::min(count - 1, std::floor((view.left + size.width() / view.scale) / tileWorld)));
    const int lastY = static_cast<int>(
        std::min(count - 1, std::floor((view.top + size.height() / view.scale) / tileWorld)));
    bool any = false;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (int y = firstY; y <= lastY; ++y)
        for (int x = firstX; x <= lastX; ++x) {
            const QImage tile = tiles.tileOrFill(zoom, x, y);
            if (tile.isNull())
                continue;
            const QRectF target((x * tileWorld - view.left) * view.scale,
                                (y * tileWorld - view.top) * view.scale, tileWorld * view.scale,
                                tileWorld * view.scale);
            painter.drawImage(target, tile);
            any = true;
        }
    return any;
}

void drawLinks(QPainter& painter, const View& view, const CPlanningReport& report, double penScale)
{
    // Unused (grey) links first, so that the coloured ones lie on top, as on the planning map;
    // they are drawn only when asked for, since they bury the routes of a larger network.
    std::vector<const CResultLink*> order;
    for (const CResultLink& link : report.chosen->links)
        if (report.showAlternatives || link.drawn.strokeColor != kLinkIdleColour)
            order.push_back(&link);
    std::stable_sort(order.begin(), order.end(), [](const CResultLink* a, const CResultLink* b) {
        return QColor(QString::fromStdString(a->drawn.strokeColor)).green()
               < QColor(QString::fromStdString(b->drawn.strokeColor)).green();
    });
    for (const CResultLink* link : order) {
        QPen pen(QColor(QString::fromStdString(link->drawn.strokeColor)));
        pen.setWidthF(link->drawn.strokeWeight * penScale);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.drawLine(view.toPicture(link->drawn.lat1, link->drawn.lng1),
                         view.toPicture(link->drawn.lat2, link->drawn.lng2));
    }
}

// The markers that say what is to be done on a weak layout: weak nodes and the suggested changes.
void drawWeakLayout(QPainter& painter, const View& view, const CPlanningReport& report, double unit)
{
    if (!report.robustness || report.robustness->robust())
        return;
    const double radius = unit * 4.0;
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), unit * 0.4));
    painter.setBrush(QColor(kReportWeakColour));
    for (int i : report.robustness->weakNodes) {
        const CPlanningReport::Node& node = report.nodes[static_cast<size_t>(i)];
        const QPointF at = view.toPicture(node.latitude, node.longitude);
        QPolygonF hazard;
        hazard << at + QPointF(0, -radius * 2.4) << at + QPointF(radius * 2.1, radius * 1.3)
               << at + QPointF(-radius * 2.1, radius * 1.3);
        painter.drawPolygon(hazard);
    }
    if (!report.robustness->repairs)
        return;
    painter.setPen(QPen(QColor(kReportSuggestionColour), unit * 1.0));
    painter.setBrush(Qt::NoBrush);
    for (const RepairSuggestion& s : report.robustness->repairs->suggestions) {
        const RepairChange& c = s.change;
        const bool added = c.kind == RepairChange::Kind::NewNode;
        const CPlanningReport::Node* node =
            !added && c.node >= 0 && static_cast<size_t>(c.node) < report.nodes.size()
                ? &report.nodes[static_cast<size_t>(c.node)]
                : nullptr;
        const QPointF at =
            node ? view.toPicture(node->latitude, node->longitude) : view.toPicture(c.latitude, c.longitude);
        if (added) { // a new relay: a diamond where it goes
            QPolygonF diamond;
            diamond << at + QPointF(0, -radius * 1.8) << at + QPointF(radius * 1.8, 0)
                    << at + QPointF(0, radius * 1.8) << at + QPointF(-radius * 1.8, 0)
                    << at + QPointF(0, -radius * 1.8);
            painter.drawPolyline(diamond);
        } else { // another mounting: a ring round the node
            painter.drawEllipse(at, radius * 2.0, radius * 2.0);
        }
    }
}

// Draws the markers and their names; returns how many names were left out.
int drawNodes(QPainter& painter, const View& view, const CPlanningReport& report, QSize size, double unit)
{
    std::vector<char> aggregation(report.nodes.size(), 0);
    std::vector<char> hazard(report.nodes.size(), 0);
    if (report.chosen) {
        for (int a : report.chosen->aggregationNodes)
            aggregation[static_cast<size_t>(a)] = 1;
        for (int u : report.chosen->unreachable)
            hazard[static_cast<size_t>(u)] = 1;
    } else {
        for (size_t i = 0; i < report.nodes.size(); ++i)
            aggregation[i] = report.nodes[i].aggregation;
    }
    QFont font(QStringLiteral("DejaVu Sans"));
    // Names about 6 pt high and nodes 2 mm across, so they read on paper as on the screen.
    font.setPixelSize(static_cast<int>(unit * 8.5));
    font.setStyleStrategy(QFont::PreferNoShaping);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const double radius = unit * 4.0;
    const QRectF picture(QPointF(0, 0), QSizeF(size));
    std::vector<size_t> shown;
    for (size_t i = 0; i < report.nodes.size(); ++i) {
        const CPlanningReport::Node& node = report.nodes[i];
        if (!node.present || !picture.contains(view.toPicture(node.latitude, node.longitude)))
            continue;
        shown.push_back(i);
        const QPointF at = view.toPicture(node.latitude, node.longitude);
        if (hazard[i]) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0xf0, 0x50, 0x20));
            painter.drawEllipse(at, radius * 1.6, radius * 1.6);
        }
        painter.setPen(QPen(QColor(0x40, 0x40, 0x40), unit * 0.4));
        painter.setBrush(aggregation[i] ? QColor(0x3a, 0x8e, 0xe6) : QColor(0xd8, 0xd8, 0xd8));
        painter.drawEllipse(at, radius, radius);
    }
    drawWeakLayout(painter, view, report, unit);

    // Names of aggregation nodes first, so that theirs are the last to be left out; each cut to
    // what fits 30 mm of map.
    std::stable_partition(shown.begin(), shown.end(), [&](size_t i) { return aggregation[i] != 0; });
    std::vector<QString> names;
    std::vector<MapLabel> labels;
    const double halo = unit * 0.8;
    for (size_t i : shown) {
        const CPlanningReport::Node& node = report.nodes[i];
        names.push_back(
            metrics.elidedText(reportText(node.name, kNameCharacters), Qt::ElideRight, unit * 120));
        labels.push_back({view.toPicture(node.latitude, node.longitude), radius,
                          QSizeF(metrics.horizontalAdvance(names.back()) + 2 * halo, metrics.height())});
    }
    const std::vector<PlacedLabel> placed = placeMapLabels(labels, QSizeF(size));
    int leftOut = 0;
    for (size_t k = 0; k < placed.size(); ++k) {
        if (!placed[k].placed()) {
            ++leftOut;
            continue;
        }
        const QRectF box = placed[k].box;
        if (placed[k].leader) {
            painter.setPen(QPen(QColor(0x40, 0x40, 0x40), unit * 0.3));
            const QPointF from = labels[k].anchor;
            const QPointF to(std::clamp(from.x(), box.left(), box.right()),
                             std::clamp(from.y(), box.top(), box.bottom()));
            const QPointF d = to - from;
            const double length = std::hypot(d.x(), d.y());
            if (length > radius)
                painter.drawLine(from + d * (radius / length), to);
        }
        QPainterPath label;
        label.addText(QPointF(box.left() + halo, box.top() + metrics.ascent()), font, names[k]);
        // A light halo keeps the name readable over links and tiles.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(255, 255, 255, 220), halo));
        painter.drawPath(label);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x20, 0x20, 0x20));
        painter.drawPath(label);
    }
    return leftOut;
}

// The longest round length (1, 2 or 5 times a power of ten metres) that fits `maxMetres`.
double roundLength(double maxMetres)
{
    const double power = std::pow(10.0, std::floor(std::log10(maxMetres)));
    for (double step : {5.0, 2.0, 1.0})
        if (step * power <= maxMetres)
            return step * power;
    return power;
}

void drawScaleBar(QPainter& painter, const View& view, QSize size, double unit)
{
    const double centreY = view.top + size.height() / view.scale / 2.0;
    const double latitude = (2.0 * std::atan(std::exp((128.0 - centreY) * 2.0 * std::numbers::pi / 256.0))
                             - std::numbers::pi / 2.0);
    const double metresPerPixel = kEarthCircumference * std::cos(latitude) / 256.0 / view.scale;
    const double metres = roundLength(size.width() / 4.0 * metresPerPixel);
    const double length = metres / metresPerPixel;
    const QPointF origin(unit * 8, size.height() - unit * 8);
    const QString text =
        metres >= 1000.0 ? QStringLiteral("%1 km").arg(metres / 1000.0) : QStringLiteral("%1 m").arg(metres);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.drawRect(QRectF(origin.x() - unit * 3, origin.y() - unit * 15, length + unit * 6, unit * 18));
    painter.setPen(QPen(Qt::black, unit * 0.8, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(origin, origin + QPointF(length, 0));
    painter.drawLine(origin, origin - QPointF(0, unit * 3));
    painter.drawLine(origin + QPointF(length, 0), origin + QPointF(length, -unit * 3));
    painter.drawText(QRectF(origin.x(), origin.y() - unit * 14, length, unit * 11), Qt::AlignCenter, text);
}

void drawNorthArrow(QPainter& painter, QSize size, double unit)
{
    const QPointF tip(size.width() - unit * 16, unit * 8);
    QPolygonF arrow;
    arrow << tip << tip + QPointF(unit * 6, unit * 18) << tip + QPointF(0, unit * 14)
          << tip + QPointF(-unit * 6, unit * 18);
    painter.setPen(QPen(Qt::black, unit * 0.6));
    painter.setBrush(Qt::black);
    painter.drawPolygon(arrow);
    painter.drawText(QRectF(tip.x() - unit * 8, tip.y() + unit * 19, unit * 16, unit * 11), Qt::AlignCenter,
                     QStringLiteral("N"));
}

// The tile service's credit at the bottom right, on a light box so that it reads on any tile.
void drawCredit(QPainter& painter, QSize size, double unit, const QString& credit)
{
    const QRectF line(0, size.height() - unit * 12, size.width() - unit * 3, unit * 12);
    const QRectF text = painter.boundingRect(line, Qt::AlignRight | Qt::AlignVCenter, credit);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.drawRect(text.adjusted(-unit * 2, 0, unit * 2, 0));
    painter.setPen(QColor(0x30, 0x30, 0x30));
    painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, credit);
}

} // namespace

CReportMapPicture drawReportMap(const CPlanningReport& report, const CBaseTiles& tiles, int width,
                                int dotsPerInch, const QString& credit, const std::vector<int>& focus)
{
    int height = width;
    const View view = fitView(report, focus, width, height);
    CReportMapPicture picture;
    picture.image = QImage(width, height, QImage::Format_RGB32);
    picture.image.fill(QColor(0xf2, 0xef, 0xe9));
    // One unit is a quarter millimetre on paper; the map's screen pixels become 1/96 inch.
    const double unit = dotsPerInch / 25.4 / 4.0;
    const double penScale = dotsPerInch / 96.0;

    QPainter painter(&picture.image);
    picture.onTiles = drawTiles(painter, view, picture.image.size(), tiles);
    // At the report's resolution the steps of unsmoothed lines do not show on paper, while
    // smoothing the thousands of wide links of a large network takes seconds.
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (report.chosen)
        drawLinks(painter, view, report, penScale);
    painter.setRenderHint(QPainter::Antialiasing, true);
    picture.namesLeftOut = drawNodes(painter, view, report, picture.image.size(), unit);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(static_cast<int>(unit * 10));
    painter.setFont(font);
    drawScaleBar(painter, view, picture.image.size(), unit);
    drawNorthArrow(painter, picture.image.size(), unit);
    if (picture.onTiles && !credit.isEmpty())
        drawCredit(painter, picture.image.size(), unit, credit);
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), unit * 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(
        QRectF(0, 0, width, height).adjusted(unit * 0.25, unit * 0.25, -unit * 0.25, -unit * 0.25));
    return picture;
}
