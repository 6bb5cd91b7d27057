#pragma once
#include <QString>

#include "display/planningreport.h"

// Where the report's map finds base tiles and the credit it owes their service.
struct ReportMapSource {
    QString tileFolder; // see CTileCache; empty for a plain background
    QString tileCredit;
};

// Writes `report` as a PDF in the current language, through a temporary file that replaces
// `path` only when the whole document is written. Needs a QGuiApplication (CHeadlessGui makes
// one where there is none). Returns the error, or an empty text on success.
QString writePlanningReport(const QString& path, const CPlanningReport& report, const ReportMapSource& map);
