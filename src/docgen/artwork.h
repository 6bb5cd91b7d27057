#pragma once
#include <QImage>
#include <QPointF>
#include <QString>
#include <string>

class QPainter;

// The map page's four marker icons (grey: node, blue: aggregation node; each also with the ring of
// a weak node), rendered from the page's own SVG files so that the pictures show what the map shows.
class CMarkerIcons {
public:
    explicit CMarkerIcons(const QString& folder);
    // The file that could not be read, or empty.
    QString error() const { return m_strError; }
    // One icon standing on `at` (its bottom centre), 26 pixels high as on the page.
    void draw(QPainter& p, QPointF at, bool aggregation, bool hazard) const;
    // The icon at twice the page's size, for the documents.
    const QImage& image(bool aggregation, bool hazard) const
    {
        return m_Icons[(aggregation ? 1 : 0) + (hazard ? 2 : 0)];
    }

private:
    QImage m_Icons[4];
    QString m_strError;
};

// The program's pictures, drawn once at build time: the application icon, the About picture,
// the guide's logo and the three guide pages in German, English and French.
// An SVG picture rendered as a square of `size` pixels; a null image when it cannot be read.
QImage renderSvg(const QString& file, int size);
// The application icon, rendered from its SVG source.
QImage drawIcon(int size);
QImage drawAboutPicture(const CMarkerIcons& icons);
QImage drawLogo();
// Guide page 0 (placing nodes), 1 (simulating) or 2 (analysing) in a language of the string
// database ("deu", "eng", "fra"), which it selects.
QImage drawGuidePage(int page, const std::string& language, const CMarkerIcons& icons);
