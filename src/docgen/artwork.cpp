#include "artwork.h"

#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

namespace {
const QColor kRed(0x99, 0x00, 0x00);
const QColor kSlate(0x8F, 0x99, 0xA2);
const QColor kPale(0xE5, 0xE8, 0xEB);
// The map's link colours: the best and the poorest end of the quality scale, and a link that
// carries no traffic.
const QColor kLinkGood(0x00, 0xFF, 0x00);
const QColor kLinkMiddle(0xA0, 0xFF, 0x00);
const QColor kLinkPoor(0xFF, 0xFF, 0x00);
const QColor kLinkIdle(0xC0, 0xC0, 0xC0);

// A street-map background: blocks, two main roads and a river.
void drawMap(QPainter& p, const QRect& r)
{
    p.fillRect(r, QColor(0xF2, 0xEF, 0xE9));
    p.setPen(QPen(Qt::white, 7));
    for (int x = r.left() + 30; x < r.right(); x += 70)
        p.drawLine(x, r.top(), x + 20, r.bottom());
    for (int y = r.top() + 25; y < r.bottom(); y += 60)
        p.drawLine(r.left(), y, r.right(), y + 10);
    p.setPen(QPen(QColor(0xF7, 0xD4, 0x8A), 10));
    p.drawLine(r.left(), r.center().y() + 20, r.right(), r.center().y() - 30);
    QPainterPath river;
    river.moveTo(r.left(), r.bottom() - 30);
    river.cubicTo(r.left() + r.width() / 3, r.bottom() - 80, r.left() + 2 * r.width() / 3, r.bottom(),
                  r.right(), r.bottom() - 50);
    p.setPen(QPen(QColor(0xAA, 0xD3, 0xDF), 14));
    p.drawPath(river);
}

void drawLabel(QPainter& p, QPointF at, const QString& label)
{
    p.setPen(Qt::black);
    p.drawText(at + QPointF(15, -8), label);
}

// A text panel with a title and numbered steps.
void drawSteps(QPainter& p, const QRect& r, const QString& title, const QStringList& steps)
{
    p.setPen(QPen(kSlate, 1));
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawRoundedRect(r, 8, 8);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(19);
    font.setBold(true);
    p.setFont(font);
    p.setPen(kRed);
    p.drawText(r.adjusted(14, 10, -14, 0), Qt::AlignLeft | Qt::AlignTop, title);
    font.setPixelSize(13);
    font.setBold(false);
    p.setFont(font);
    p.setPen(Qt::black);
    int y = r.top() + 44;
    for (int i = 0; i < steps.size(); ++i) {
        const QRect line(r.left() + 40, y, r.width() - 54, 200);
        const QRect used = p.boundingRect(line, Qt::TextWordWrap, steps.at(i));
        p.setBrush(kRed);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPoint(r.left() + 24, y + 9), 10, 10);
        p.setPen(Qt::white);
        p.drawText(QRect(r.left() + 14, y - 1, 20, 20), Qt::AlignCenter, QString::number(i + 1));
        p.setPen(Qt::black);
        p.drawText(line, Qt::TextWordWrap, steps.at(i));
        y += used.height() + 10;
    }
}

void drawLink(QPainter& p, QPointF a, QPointF b, const QColor& colour, int width)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
}

// The map's legend box, as the page draws it in its lower right corner.
void drawLegend(QPainter& p, QPoint topLeft, bool german)
{
    const QRect box(topLeft, QSize(132, 104));
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(0x90, 0x90, 0x90));
    p.drawRect(box);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(box.adjusted(8, 6, -4, 0), Qt::AlignLeft | Qt::AlignTop,
               german ? QStringLiteral("Verbindungsqualität") : QStringLiteral("Connection quality"));
    font.setBold(false);
    p.setFont(font);
    const QColor scale[] = {kLinkGood, kLinkMiddle, kLinkPoor, kLinkIdle};
    const QString names[] = {german ? QStringLiteral("Sehr gut") : QStringLiteral("Very good"), QString(),
                             german ? QStringLiteral("Schlecht") : QStringLiteral("Poor"),
                             QStringLiteral("Alternative")};
    for (int i = 0; i < 4; ++i) {
        const int y = box.top() + 28 + i * 18;
        p.fillRect(QRect(box.left() + 10, y, 10, 14), scale[i]);
        p.drawText(QRect(box.left() + 28, y - 1, 100, 16), Qt::AlignVCenter, names[i]);
    }
}

const QPointF kNodes[] = {{70, 120},  {150, 90}, {230, 140}, {110, 210}, {200, 240},
                          {290, 210}, {80, 320}, {170, 330}, {270, 310}, {330, 120}};
} // namespace

CMarkerIcons::CMarkerIcons(const QString& folder)
{
    const char* const files[4] = {"marker-grey.svg", "marker-blue.svg", "marker-grey-hazard.svg",
                                  "marker-blue-hazard.svg"};
    for (int i = 0; i < 4; ++i) {
        // Drawn at twice the page's 26 pixels so that the scaled pictures stay sharp.
        m_Icons[i] = renderSvg(QDir(folder).filePath(QString::fromLatin1(files[i])), 52);
        if (m_Icons[i].isNull()) {
            m_strError = QDir(folder).filePath(QString::fromLatin1(files[i]));
            return;
        }
    }
}

void CMarkerIcons::draw(QPainter& p, QPointF at, bool aggregation, bool hazard) const
{
    const QImage& icon = image(aggregation, hazard);
    // 26 pixels high, anchored at the bottom centre as the page places them.
    const QSizeF size(icon.width() / 2.0, icon.height() / 2.0);
    p.drawImage(QRectF(at - QPointF(size.width() / 2, size.height()), size), icon);
}

QImage renderSvg(const QString& file, int size)
{
    QSvgRenderer svg(file);
    if (!svg.isValid())
        return {};
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    svg.render(&p);
    return image;
}

QImage drawIcon(int size)
{
    return renderSvg(QStringLiteral(":/desktop/velora-studio.svg"), size);
}

QImage drawLogo()
{
    QImage image(300, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawImage(QRect(6, 10, 80, 80), drawIcon(160));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(44);
    font.setBold(true);
    p.setFont(font);
    p.setPen(kRed);
    p.drawText(QRect(96, 0, 204, 100), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("velora"));
    return image;
}

QImage drawAboutPicture(const CMarkerIcons& icons)
{
    QImage image(480, 260, QImage::Format_ARGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawMap(p, image.rect());
    for (int i = 1; i < 10; ++i)
        drawLink(p, kNodes[i] + QPointF(60, -40), kNodes[(i * 3) % 10] + QPointF(60, -40),
                 i % 3 ? kLinkGood : kLinkPoor, 2 + i % 3);
    for (int i = 0; i < 10; ++i)
        icons.draw(p, kNodes[i] + QPointF(60, -27), i == 4, false);
    p.fillRect(0, 210, 480, 50, QColor(0x99, 0x00, 0x00, 220));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(26);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(16, 210, 460, 50), Qt::AlignVCenter, QStringLiteral("Velora Studio"));
    return image;
}

QImage drawGuidePage(int page, bool german, const CMarkerIcons& icons)
{
    QImage image(690, 430, QImage::Format_ARGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect map(0, 0, 400, 430);
    drawMap(p, map);
    const QRect panel(410, 10, 270, 410);
    p.fillRect(QRect(400, 0, 290, 430), kPale);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    p.setFont(font);
    // The links join the markers' centres, 13 pixels above the point they stand on.
    const auto centre = [](int i) { return kNodes[i] - QPointF(0, 13); };
    if (page == 0) {
        for (int i = 0; i < 9; ++i) {
            icons.draw(p, kNodes[i], i == 4, false);
            drawLabel(p, kNodes[i], QStringLiteral("Node_#%1").arg(i));
        }
        // The double click that places the next node.
        p.setPen(QPen(kRed, 2, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centre(9), 18, 18);
        p.drawEllipse(centre(9), 26, 26);
        p.setPen(Qt::black);
        p.drawText(kNodes[9] + QPointF(-40, 40),
                   german ? QStringLiteral("Doppelklick") : QStringLiteral("double click"));
        p.fillRect(QRect(10, 10, 250, 26), Qt::white);
        p.setPen(kSlate);
        p.drawRect(QRect(10, 10, 250, 26));
        p.drawText(QRect(16, 10, 240, 26), Qt::AlignVCenter,
                   german ? QStringLiteral("Adresse suchen ...") : QStringLiteral("Search address ..."));
        drawSteps(
            p, panel, german ? QStringLiteral("Knoten platzieren") : QStringLiteral("Place the nodes"),
            german
                ? QStringList{QStringLiteral("Kategorie Netzwerkkonfiguration öffnen."),
                              QStringLiteral("Adresse ins Suchfeld eingeben oder doppelt auf die Karte "
                                             "klicken: ein grauer runder Marker zeigt den neuen Funkknoten."),
                              QStringLiteral(
                                  "Marker ziehen, um den Knoten zu verschieben; Rechtsklick löscht ihn."),
                              QStringLiteral("Im Baum Name, Seriennummer und Gebäudetyp eintragen."),
                              QStringLiteral("Mögliche Aggregationsknoten ankreuzen: ihr Marker wird blau.")}
                : QStringList{
                    QStringLiteral("Open the category Network Configuration."),
                    QStringLiteral("Type an address into the search box or double-click the map: a round "
                                   "grey marker shows the new radio node."),
                    QStringLiteral("Drag a marker to move its node; right-click to delete it."),
                    QStringLiteral("In the tree, enter name, serial number and building type."),
                    QStringLiteral(
                        "Tick the nodes that may serve as aggregation nodes: their marker turns blue.")});
    } else if (page == 1) {
        for (int i = 0; i < 10; ++i)
            for (int j = i + 1; j < 10; ++j)
                if ((i + j) % 3 == 0)
                    drawLink(p, centre(i), centre(j), kLinkIdle, 1);
        for (int i = 0; i < 10; ++i)
            for (int j = i + 1; j < 10; ++j)
                if ((i + j) % 4 == 1)
                    drawLink(p, centre(i), centre(j), (i + j) % 3 ? kLinkGood : kLinkPoor, 2 + (i * j) % 4);
        for (int i = 0; i < 10; ++i)
            icons.draw(p, kNodes[i], i == 4 || i == 8, false);
        drawLegend(p, QPoint(262, 318), german);
        drawSteps(
            p, panel, german ? QStringLiteral("Simulieren") : QStringLiteral("Simulate"),
            german
                ? QStringList{QStringLiteral("Kategorie Simulation öffnen und „Simulation starten“ drücken."),
                              QStringLiteral(
                                  "Ist das Netz nicht robust, erscheint eine Warnung und schwache Knoten "
                                  "bekommen einen orangen Ring: weiter oder zurück zur Planung."),
                              QStringLiteral(
                                  "Das beste Ergebnis wird gezeichnet: grün = gute, gelb = schwache "
                                  "Verbindung, breiter = mehr Verkehr, grau = Alternative."),
                              QStringLiteral(
                                  "Mit den Pfeilen durch die Ergebnisse blättern; speichern als .rfr-Datei.")}
                : QStringList{
                    QStringLiteral("Open the category Simulation and press Start simulation."),
                    QStringLiteral("If the layout is not robust, a warning appears and weak nodes get an "
                                   "orange ring: go on or go back to planning."),
                    QStringLiteral("The best result is drawn: green = good link, yellow = poor link, wider = "
                                   "more traffic, grey = alternative."),
                    QStringLiteral("Step through the results with the arrows; save them as an .rfr file.")});
    } else {
        for (int i = 1; i < 10; ++i)
            drawLink(p, centre(i), centre((i - 1) / 2 * 2 == i - 1 ? 4 : i - 1), kLinkMiddle, 3);
        for (int i = 0; i < 10; ++i)
            icons.draw(p, kNodes[i], i == 4, false);
        p.fillRect(QRect(10, 380, 230, 36), Qt::white);
        p.setPen(kSlate);
        p.drawRect(QRect(10, 380, 230, 36));
        p.setPen(Qt::black);
        p.drawText(QRect(16, 380, 224, 36), Qt::AlignVCenter, QStringLiteral("town_DAG.csv"));
        drawSteps(
            p, panel, german ? QStringLiteral("Analysieren") : QStringLiteral("Analyse"),
            german
                ? QStringList{QStringLiteral("Kategorie Netzwerkanalyse öffnen."),
                              QStringLiteral("DI-Datei (.csv) des laufenden Netzes laden: Routen oder alle "
                                             "Verbindungen werden gezeigt."),
                              QStringLiteral(
                                  "Die Geräte werden über die Seriennummer den geplanten Knoten zugeordnet."),
                              QStringLiteral(
                                  "Gespeicherte Ergebnisse (.rfr) laden und auf der Analysekarte ansehen.")}
                : QStringList{
                    QStringLiteral("Open the category Network analysis."),
                    QStringLiteral("Load the DI-file (.csv) of the running network: its routes or all its "
                                   "connections are shown."),
                    QStringLiteral("Devices are matched to the planned nodes by serial number."),
                    QStringLiteral("Load stored results (.rfr) and examine them on the analysis map.")});
    }
    return image;
}
