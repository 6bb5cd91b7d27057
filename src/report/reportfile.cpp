#include "report/reportfile.h"

#include <QDate>

#include "report/headlessgui.h"
#include "report/planningreportwriter.h"
#include "report/tilecache.h"

std::string reportDateToday()
{
    return QDate::currentDate().toString(Qt::ISODate).toStdString();
}

std::string writePlanningReportFile(const std::string& path, const CPlanningReport& report)
{
    const CHeadlessGui gui;
    return writePlanningReport(QString::fromStdString(path), report, {CTileCache::defaultFolder(), QString()})
        .toStdString();
}
