/*
 * Paints the program's pictures with QPainter: the icon, the logo, the about picture and the guide
 * pages. The about picture and the guide share a street map, the marker positions in kNodes and
 * the link colours, and take their markers from CMarkerIcons, which loads them once from a folder.
 * Each layer covers the one before, so the map comes first, then links, then markers.
 * drawGuidePage selects the language before storedText reads any text, and does not set it back.
 */
#include "artwork.h"

#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include "strings/localizedstring.h"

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
    // Painted from bottom to top: ground, white streets, main road, river, so the river runs over
    // the roads. In a map 400 wide at x 0 the upright streets start at x 30, 100 and so on to 380,
    // each leaning 20 pixels to the right.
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
    river.cubicTo(r.left() + r.width() / 3.0, r.bottom() - 80, r.left() + 2 * r.width() / 3.0, r.bottom(),
                  r.right(), r.bottom() - 50);
    p.setPen(QPen(QColor(0xAA, 0xD3, 0xDF), 14));
    p.drawPath(river);
}

// A text of the string database in the language selected last.
QString storedText(unsigned id)
{
    const std::string text = LoadLocalizedString(id);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).trimmed();
}

// The stored text writes a line break as a backslash followed by n. Turning that into a real
// newline is what lets drawGuidePage split the steps.
QString storedText(const char* name)
{
    const std::string text = LookupTextByName(name);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
        .replace(QStringLiteral("\\n"), QStringLiteral("\n"));
}

// The map page's address panel above the map: its label, the text field and the place button.
void drawAddressPanel(QPainter& p, const QRect& r)
{
    p.fillRect(r, QColor(0xEF, 0xEF, 0xEF));
    p.setPen(Qt::black);
    const QString label = storedText(IDS_ADDRESSLABEL);
    // Label and button are measured in the painter's current font, so the caller must set it
    // first. The field takes what is left: in a panel 400 wide at x 0, a labelWidth of 60 and a
    // buttonWidth of 50 put the button at 343 and the field from 66 to 336, 6 free pixels apart.
    const int labelWidth = p.fontMetrics().horizontalAdvance(label) + 6;
    p.drawText(QRect(r.left() + 6, r.top(), labelWidth, r.height()), Qt::AlignVCenter, label);
    const QString place = storedText(IDS_PLACENODE);
    const int buttonWidth = p.fontMetrics().horizontalAdvance(place) + 16;
    const QRect button(r.right() - 6 - buttonWidth, r.top() + 3, buttonWidth, r.height() - 6);
    const QRect field(r.left() + 6 + labelWidth, r.top() + 3, button.left() - 6 - r.left() - 6 - labelWidth,
                      r.height() - 6);
    p.setBrush(Qt::white);
    p.setPen(kSlate);
    p.drawRect(field);
    p.setBrush(QColor(0xE0, 0xE0, 0xE0));
    p.drawRect(button);
    p.setPen(Qt::black);
    p.drawText(button, Qt::AlignCenter, place);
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
        // The 200 pixels are only room to measure in; the height really used decides where the
        // next step starts. A step 45 pixels high moves y by 55.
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
void drawLegend(QPainter& p, QPoint topLeft)
{
    // The four rows are 18 apart and begin 28 below the top, so the last swatch spans 82 to 96 and
    // fits the height of 104. A fifth row would need a taller box.
    const QRect box(topLeft, QSize(132, 104));
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(0x90, 0x90, 0x90));
    p.drawRect(box);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(box.adjusted(8, 6, -4, 0), Qt::AlignLeft | Qt::AlignTop, storedText(IDS_LEGEND_TITLE));
    font.setBold(false);
    p.setFont(font);
    const QColor scale[] = {kLinkGood, kLinkMiddle, kLinkPoor, kLinkIdle};
    const QString names[] = {storedText(IDS_LEGEND_GOOD), QString(), storedText(IDS_LEGEND_BAD),
                             storedText(IDS_LEGEND_UNUSED)};
    for (int i = 0; i < 4; ++i) {
        const int y = box.top() + 28 + i * 18;
        p.fillRect(QRect(box.left() + 10, y, 10, 14), scale[i]);
        p.drawText(QRect(box.left() + 28, y - 1, 100, 16), Qt::AlignVCenter, names[i]);
    }
}

// The points ten markers stand on, in map pixels. Index 4 is drawn as an aggregation node in each
// picture that uses them.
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
        // The first picture that fails is named in m_strError and ends the loop, so the images
        // after it are not loaded.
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
    // A new QImage holds undefined pixels; without the fill they would show wherever the drawing
    // is transparent.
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
    // The offset of -40 against the markers' -27 puts the links 13 pixels higher, at half a
    // marker's height. Link 3 is yellow with width 2, link 4 green with width 3.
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

QImage drawGuidePage(int page, const std::string& language, const CMarkerIcons& icons)
{
    SetLanguage(language);
    QImage image(690, 430, QImage::Format_ARGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect map(0, 0, 400, 430);
    drawMap(p, map);
    const QRect panel(410, 10, 270, 410);
    // Painted after the map because the last street and the road ends spill over its right edge at
    // 400; this fill covers them. Together the two areas cover the whole image, so it needs no
    // fill beforehand.
    p.fillRect(QRect(400, 0, 290, 430), kPale);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    p.setFont(font);
    // The links join the markers' centres, 13 pixels above the point they stand on.
    const auto centre = [](int i) { return kNodes[i] - QPointF(0, 13); };
    const char* const titles[] = {"GUIDE_PAGE1_TITLE", "GUIDE_PAGE2_TITLE", "GUIDE_PAGE3_TITLE"};
    const char* const steps[] = {"GUIDE_PAGE1_STEPS", "GUIDE_PAGE2_STEPS", "GUIDE_PAGE3_STEPS"};
    if (page == 0) {
        // The markers carry no labels on the map: a node's name is its marker's tooltip.
        for (int i = 0; i < 9; ++i)
            icons.draw(p, kNodes[i], i == 4, false);
        // The double click that places the next node.
        p.setPen(QPen(kRed, 2, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centre(9), 18, 18);
        p.drawEllipse(centre(9), 26, 26);
        p.setPen(Qt::black);
        p.drawText(kNodes[9] + QPointF(-40, 40), storedText("GUIDE_DOUBLECLICK"));
        drawAddressPanel(p, QRect(0, 0, 400, 28));
    } else if (page == 1) {
        // Idle links come first so that links with traffic lie on top. Pairs whose indices add up
        // to 9 match both loops: they are drawn grey, then again in yellow.
        for (int i = 0; i < 10; ++i)
            for (int j = i + 1; j < 10; ++j)
                if ((i + j) % 3 == 0)
                    drawLink(p, centre(i), centre(j), kLinkIdle, 1);
        // i + j is odd here, so the product is even and the width is either 2 or 4. Nodes 2 and 3
        // give 2 + 6 % 4 = 4, in green because 5 % 3 is not 0.
        for (int i = 0; i < 10; ++i)
            for (int j = i + 1; j < 10; ++j)
                if ((i + j) % 4 == 1)
                    drawLink(p, centre(i), centre(j), (i + j) % 3 ? kLinkGood : kLinkPoor, 2 + (i * j) % 4);
        for (int i = 0; i < 10; ++i)
            icons.draw(p, kNodes[i], i == 4 || i == 8, i == 6);
        drawLegend(p, QPoint(262, 318));
    } else {
        // Odd nodes link straight to node 4, even ones to the odd node before them. For i = 1, 0 /
        // 2 * 2 equals 0 and gives 4; for i = 2, 1 / 2 * 2 is 0, not 1, and gives node 1. So node
        // 2 reaches node 4 in two hops.
        for (int i = 1; i < 10; ++i)
            drawLink(p, centre(i), centre((i - 1) / 2 * 2 == i - 1 ? 4 : i - 1), kLinkMiddle, 3);
        for (int i = 0; i < 10; ++i)
            icons.draw(p, kNodes[i], i == 4, false);
        p.fillRect(QRect(10, 380, 230, 36), Qt::white);
        p.setPen(kSlate);
        p.drawRect(QRect(10, 380, 230, 36));
        p.setPen(Qt::black);
        p.drawText(QRect(16, 380, 224, 36), Qt::AlignVCenter, QStringLiteral("town_DAG.csv"));
    }
    // Drawn last, since drawSteps leaves its own font, pen and brush on the painter. Both arrays
    // hold three entries, so page must be 0, 1 or 2.
    drawSteps(p, panel, storedText(titles[page]), storedText(steps[page]).split(QLatin1Char('\n')));
    return image;
}
