/*
 * Lets callers that hold std::string use the Qt report writer; the CHeadlessGui object is
 * constructed before the writer runs and outlives the conversion of its error text.
 */
#include "report/reportfile.h"

#include <QDate>

#include "report/headlessgui.h"
#include "report/planningreportwriter.h"

std::string reportDateToday()
{
    return QDate::currentDate().toString(Qt::ISODate).toStdString();
}

std::string writePlanningReportFile(const std::string& path, const CPlanningReport& report,
                                    const std::string& offlineMap)
{
    const CHeadlessGui gui;
    return writePlanningReport(QString::fromStdString(path), report,
                               ReportMapSource::fromSettings(QString::fromStdString(offlineMap)))
        .toStdString();
}
