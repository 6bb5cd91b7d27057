#pragma once
#include <QSettings>
#include <QString>
#include <QStringList>

#include "analysis/batteryprofile.h"
#include "ui/app/windowplacement.h"

// The user's persistent settings: organisation "Norvane AG", application "Velora-Studio",
// with the sections and value names of earlier releases so existing profiles keep working.
class CAppSettings {
public:
    static constexpr int kRecentFileCount = 10;

    CAppSettings();

    // Folder of the help and licence documents; the installation's data folder unless set.
    QString installPath() const;
    // The stored language code; "enu" when none is stored.
    QString lang() const;
    void setLang(const QString& code);
    bool showSplash() const;
    void setShowSplash(bool show);

    int appLook() const;
    int style2007() const;
    int outlookBar2003() const;
    void setLook(int appLook, int style2007, int outlookBar2003);
    void setOutlookAnimation(bool on);
    // The height of the lower tabs that the planner chose with the splitter; 0 when none.
    int lowerTabsHeight() const;
    void setLowerTabsHeight(int pixels);
    // The main window's place when it was last closed; none before the first close.
    std::optional<WindowPlacement> windowPlacement() const;
    void setWindowPlacement(const WindowPlacement& placement);

    // The battery figures and duty-cycle limit of the load display; a stored value that is not a
    // positive number gives way to its default.
    BatteryProfile batteryProfile() const;
    void setBatteryProfile(const BatteryProfile& profile);
    double dutyCycleLimit() const;
    void setDutyCycleLimit(double share);

    QStringList recentFiles() const;
    // Puts a path at the front of the recent-file list (without duplicates, at most 10).
    void addRecentFile(const QString& path);
    void removeRecentFile(const QString& path);

    // The data folder next to the program: <program folder>/../share/velora-studio.
    static QString defaultInstallPath();

private:
    void writeRecentFiles(const QStringList& files);
    double positive(const char* name, double fallback) const;
    mutable QSettings m_Settings;
};
