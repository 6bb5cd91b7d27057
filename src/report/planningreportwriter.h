#pragma once
#include <QString>

#include "display/planningreport.h"

// Where the report's map finds base tiles and the credit it owes their service.
struct ReportMapSource {
    QString tileFolder; // see CTileCache; empty for a plain background
    QString tileCredit;
    QString offlineMap; // an MBTiles file drawn instead of the cache, with its own credit

    // The tile service's cache and credit of the settings, with `offlineMap`.
    static ReportMapSource fromSettings(const QString& offlineMap);
};

// Writes `report` as a PDF in the current language, through a temporary file that replaces
// `path` only when the whole document is written. Needs a QGuiApplication (CHeadlessGui makes
// one where there is none). Returns the error, or an empty text on success; an offline map that
// cannot be read is an error too.
QString writePlanningReport(const QString& path, const CPlanningReport& report, const ReportMapSource& map);
