#pragma once
// Start-up for the widget tests: settings and data files go to a fresh temporary folder, and
// message boxes are recorded instead of shown.
#include <QTemporaryDir>

#include "ui/widgets/prompts.h"

inline QTemporaryDir& uiTestHome()
{
    static QTemporaryDir dir;
    return dir;
}

inline void initUiTestEnvironment()
{
    qputenv("XDG_CONFIG_HOME", uiTestHome().filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", uiTestHome().filePath(QStringLiteral("data")).toLocal8Bit());
    prompts::setQuiet(true);
}
