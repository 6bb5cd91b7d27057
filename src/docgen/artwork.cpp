#include "artwork.h"

#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

namespace {
const QColor kRed(0x99, 0x00, 0x00);
const QColor kSlate(0x8F, 0x99, 0xA2);
const QColor kPale(0xE5, 0xE8, 0xEB);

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

void drawMarker(QPainter& p, QPointF at, bool aggregation, const QString& label = QString())
{
    QPainterPath pin;
    pin.moveTo(at);
    pin.cubicTo(at + QPointF(-12, -14), at + QPointF(-10, -30), at + QPointF(0, -30));
    pin.cubicTo(at + QPointF(10, -30), at + QPointF(12, -14), at);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(aggregation ? kRed : QColor(0x2A, 0x6F, 0xDB));
    p.drawPath(pin);
    p.setBrush(Qt::white);
    p.drawEllipse(at + QPointF(0, -20), 4, 4);
    if (!label.isEmpty()) {
        p.setPen(Qt::black);
        p.drawText(at + QPointF(10, -24), label);
    }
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

const QPointF kNodes[] = {{70, 120}, {150, 90}, {230, 140}, {110, 210}, {200, 240},
                          {290, 210}, {80, 320}, {170, 330}, {270, 310}, {330, 120}};
} // namespace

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

QImage drawAboutPicture()
{
    QImage image(480, 260, QImage::Format_ARGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawMap(p, image.rect());
    for (int i = 1; i < 10; ++i)
        drawLink(p, kNodes[i] + QPointF(60, -40), kNodes[(i * 3) % 10] + QPointF(60, -40),
                 i % 3 ? QColor(0x3C, 0xB0, 0x3C) : QColor(0xE8, 0xC8, 0x20), 2 + i % 3);
    for (int i = 0; i < 10; ++i)
        drawMarker(p, kNodes[i] + QPointF(60, -40), i == 4);
    p.fillRect(0, 210, 480, 50, QColor(0x99, 0x00, 0x00, 220));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(26);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(16, 210, 460, 50), Qt::AlignVCenter, QStringLiteral("Velora Studio"));
    return image;
}

QImage drawGuidePage(int page, bool german)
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
    if (page == 0) {
        for (int i = 0; i < 9; ++i)
            drawMarker(p, kNodes[i], i == 4, QStringLiteral("Node_#%1").arg(i));
        // The double click that places the next node.
        p.setPen(QPen(kRed, 2, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(kNodes[9], 18, 18);
        p.drawEllipse(kNodes[9], 26, 26);
        p.setPen(Qt::black);
        p.drawText(kNodes[9] + QPointF(-40, 40), german ? QStringLiteral("Doppelklick") : QStringLiteral("double click"));
        p.fillRect(QRect(10, 10, 250, 26), Qt::white);
        p.setPen(kSlate);
        p.drawRect(QRect(10, 10, 250, 26));
        p.drawText(QRect(16, 10, 240, 26), Qt::AlignVCenter,
                   german ? QStringLiteral("Adresse suchen ...") : QStringLiteral("Search address ..."));
        drawSteps(p, panel, german ? QStringLiteral("Knoten platzieren") : QStringLiteral("Place the nodes"),
                  german ? QStringList{QStringLiteral("Kategorie Netzwerkkonfiguration öffnen."),
                                       QStringLiteral("Adresse ins Suchfeld eingeben oder doppelt auf die Karte klicken: ein Funkknoten entsteht."),
                                       QStringLiteral("Marker ziehen, um den Knoten zu verschieben; Rechtsklick löscht ihn."),
                                       QStringLiteral("Im Baum Name, Seriennummer und Einbauart eintragen."),
                                       QStringLiteral("Mögliche Aggregationsknoten ankreuzen (roter Marker).")}
                         : QStringList{QStringLiteral("Open the category Network Configuration."),
                                       QStringLiteral("Type an address into the search box or double-click the map: a radio node appears."),
                                       QStringLiteral("Drag a marker to move its node; right-click to delete it."),
                                       QStringLiteral("In the tree, enter name, serial number and mounting type."),
                                       QStringLiteral("Tick the nodes that may serve as aggregation nodes (red marker).")});
    } else if (page == 1) {
        for (int i = 0; i < 10; ++i)
            for (int j = i + 1; j < 10; ++j)
                if ((i + j) % 4 == 1)
                    drawLink(p, kNodes[i], kNodes[j], (i + j) % 3 ? QColor(0x2E, 0xB8, 0x2E) : QColor(0xF0, 0xD0, 0x20),
                             2 + (i * j) % 4);
        for (int i = 0; i < 10; ++i)
            drawMarker(p, kNodes[i], i == 4 || i == 8);
        p.fillRect(QRect(100, 390, 200, 20), Qt::white);
        p.fillRect(QRect(100, 390, 130, 20), QColor(0x3C, 0x8D, 0xDB));
        p.setPen(Qt::black);
        p.drawRect(QRect(100, 390, 200, 20));
        p.drawText(QRect(100, 390, 200, 20), Qt::AlignCenter, QStringLiteral("65 %"));
        drawSteps(p, panel, german ? QStringLiteral("Simulieren") : QStringLiteral("Simulate"),
                  german ? QStringList{QStringLiteral("Kategorie Simulation öffnen und „Simulation starten“ drücken."),
                                       QStringLiteral("Ist das Netz nicht robust, erscheint eine Warnung: weiter oder zurück zur Planung."),
                                       QStringLiteral("Das beste Ergebnis wird gezeichnet: grün = gute, gelb = schwache Verbindung, breiter = mehr Verkehr."),
                                       QStringLiteral("Mit den Pfeilen durch die Ergebnisse blättern; speichern als .rfr-Datei.")}
                         : QStringList{QStringLiteral("Open the category Simulation and press Start simulation."),
                                       QStringLiteral("If the layout is not robust, a warning appears: go on or go back to planning."),
                                       QStringLiteral("The best result is drawn: green = good link, yellow = poor link, wider = more traffic."),
                                       QStringLiteral("Step through the results with the arrows; save them as an .rfr file.")});
    } else {
        for (int i = 1; i < 10; ++i)
            drawLink(p, kNodes[i], kNodes[(i - 1) / 2 * 2 == i - 1 ? 4 : i - 1], QColor(0x1F, 0x5F, 0xBF), 3);
        for (int i = 0; i < 10; ++i)
            drawMarker(p, kNodes[i], i == 4);
        p.fillRect(QRect(10, 380, 230, 36), Qt::white);
        p.setPen(kSlate);
        p.drawRect(QRect(10, 380, 230, 36));
        p.setPen(Qt::black);
        p.drawText(QRect(16, 380, 224, 36), Qt::AlignVCenter, QStringLiteral("DAG_2026-05-04.csv"));
        drawSteps(p, panel, german ? QStringLiteral("Analysieren") : QStringLiteral("Analyse"),
                  german ? QStringList{QStringLiteral("Kategorie Netzwerkanalyse öffnen."),
                                       QStringLiteral("DI-Datei (.csv) des laufenden Netzes laden: Routen oder alle Verbindungen werden gezeigt."),
                                       QStringLiteral("Die Geräte werden über die Seriennummer den geplanten Knoten zugeordnet."),
                                       QStringLiteral("Gespeicherte Ergebnisse (.rfr) laden und auf der Analysekarte ansehen.")}
                         : QStringList{QStringLiteral("Open the category Network analysis."),
                                       QStringLiteral("Load the DI-file (.csv) of the running network: its routes or all its connections are shown."),
                                       QStringLiteral("Devices are matched to the planned nodes by serial number."),
                                       QStringLiteral("Load stored results (.rfr) and examine them on the analysis map.")});
    }
    return image;
}
