#pragma once
#include <QImage>
#include <QString>

// The program's pictures, drawn once at build time: the application icon, the About picture,
// the guide's logo and the three guide pages in English and German.
QImage drawIcon(int size);
QImage drawAboutPicture();
QImage drawLogo();
// Guide page 0 (placing nodes), 1 (simulating) or 2 (analysing) in German or English.
QImage drawGuidePage(int page, bool german);
