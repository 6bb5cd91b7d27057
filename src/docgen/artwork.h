#pragma once
#include <QImage>
#include <QString>

// The program's pictures, drawn once at build time: the application icon, the About picture,
// the guide's logo and the three guide pages in English and German.
// An SVG picture rendered as a square of `size` pixels; a null image when it cannot be read.
QImage renderSvg(const QString& file, int size);
// The application icon, rendered from its SVG source.
QImage drawIcon(int size);
QImage drawAboutPicture();
QImage drawLogo();
// Guide page 0 (placing nodes), 1 (simulating) or 2 (analysing) in German or English.
QImage drawGuidePage(int page, bool german);
