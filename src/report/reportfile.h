#pragma once
#include <string>

#include "display/planningreport.h"

// The report for callers that keep clear of Qt (the command-line tool): today's date as the
// report states it, and the PDF written on the tile service's cache of the settings, or on the
// MBTiles file `offlineMap` when one is given (UTF-8 paths), on a Qt Gui application of its own
// where the process has none. Returns the error (UTF-8), or an empty text on success.
std::string reportDateToday();
std::string writePlanningReportFile(const std::string& path, const CPlanningReport& report,
                                    const std::string& offlineMap = {});
