/*
 * Reads and writes the user's settings through one QSettings object, with names built from a
 * section prefix and a value name. Nothing is cached here: getters ask QSettings at each call and
 * put a default in place of a missing value. Numbers that feed calculations pass through
 * positive() first, while the setters store what they are given, so range checks happen on
 * reading. The recent-file list is read whole, changed in memory and written back whole.
 */
#include "ui/app/appsettings.h"

#include <QCoreApplication>
#include <QDir>
#include <cmath>

namespace {
const char* const kSettings = "Settings/";
const char* const kFrame = "Main Frame Settings/";
// A number from 1 to kRecentFileCount is appended, giving File1 to File10.
const char* const kRecent = "Recent File List/File";

QString key(const char* section, const char* name)
{
    return QString::fromLatin1(section) + QString::fromLatin1(name);
}
} // namespace

CAppSettings::CAppSettings() : m_Settings(QStringLiteral("Norvane AG"), QStringLiteral("Velora-Studio")) {}

QString CAppSettings::defaultInstallPath()
{
    // cleanPath resolves the ".." in the text: /opt/velora/bin gives
    // /opt/velora/share/velora-studio.
    return QDir::cleanPath(QCoreApplication::applicationDirPath()
                           + QStringLiteral("/../share/velora-studio"));
}

QString CAppSettings::installPath() const
{
    const QString stored = m_Settings.value(key(kSettings, "InstallPath")).toString();
    // A stored empty path counts as unset, unlike in lang(), where the default replaces only a
    // missing value.
    return stored.isEmpty() ? defaultInstallPath() : stored;
}

QString CAppSettings::lang() const
{
    return m_Settings.value(key(kSettings, "Lang"), QStringLiteral("enu")).toString();
}

void CAppSettings::setLang(const QString& code)
{
    m_Settings.setValue(key(kSettings, "Lang"), code);
}

bool CAppSettings::showSplash() const
{
    return m_Settings.value(key(kSettings, "ShowSplash"), 1).toInt() != 0;
}

void CAppSettings::setShowSplash(bool show)
{
    m_Settings.setValue(key(kSettings, "ShowSplash"), show ? 1 : 0);
}

int CAppSettings::appLook() const
{
    return m_Settings.value(key(kFrame, "AppLook"), 2).toInt();
}

int CAppSettings::style2007() const
{
    return m_Settings.value(key(kFrame, "Style2007"), 1).toInt();
}

int CAppSettings::outlookBar2003() const
{
    return m_Settings.value(key(kFrame, "OutlookBar2003"), 1).toInt();
}

void CAppSettings::setLook(int look, int style, int outlookBar)
{
    m_Settings.setValue(key(kFrame, "AppLook"), look);
    m_Settings.setValue(key(kFrame, "Style2007"), style);
    m_Settings.setValue(key(kFrame, "OutlookBar2003"), outlookBar);
}

void CAppSettings::setOutlookAnimation(bool on)
{
    m_Settings.setValue(key(kFrame, "OutlookAnimation"), on ? 1 : 0);
}

int CAppSettings::lowerTabsHeight() const
{
    // A negative stored height becomes 0, which means that none was chosen.
    return qMax(0, m_Settings.value(key(kFrame, "LowerTabsHeight"), 0).toInt());
}

void CAppSettings::setLowerTabsHeight(int pixels)
{
    m_Settings.setValue(key(kFrame, "LowerTabsHeight"), pixels);
}

std::optional<WindowPlacement> CAppSettings::windowPlacement() const
{
    const QRect rect = m_Settings.value(key(kFrame, "WindowRect")).toRect();
    // A missing value converts to a null rectangle, which is not valid, so the maximized flag is
    // not read without a usable rectangle.
    if (!rect.isValid())
        return std::nullopt;
    return WindowPlacement{rect, m_Settings.value(key(kFrame, "WindowMaximized"), 0).toInt() != 0};
}

void CAppSettings::setWindowPlacement(const WindowPlacement& placement)
{
    m_Settings.setValue(key(kFrame, "WindowRect"), placement.rect);
    m_Settings.setValue(key(kFrame, "WindowMaximized"), placement.maximized ? 1 : 0);
}

QStringList CAppSettings::recentFiles() const
{
    QStringList files;
    for (int i = 1; i <= kRecentFileCount; ++i) {
        const QString file = m_Settings.value(QString::fromLatin1(kRecent) + QString::number(i)).toString();
        // Empty entries are skipped, so with only File1 and File3 stored the list has two paths,
        // and the next write renumbers them as File1 and File2.
        if (!file.isEmpty())
            files << file;
    }
    return files;
}

void CAppSettings::addRecentFile(const QString& path)
{
    QStringList files = recentFiles();
    // Removing the path first moves a known file to the front instead of listing it twice. With
    // ten other files the list briefly holds eleven, and writeRecentFiles drops the last.
    files.removeAll(path);
    files.prepend(path);
    writeRecentFiles(files);
}

void CAppSettings::removeRecentFile(const QString& path)
{
    QStringList files = recentFiles();
    files.removeAll(path);
    writeRecentFiles(files);
}

void CAppSettings::writeRecentFiles(const QStringList& files)
{
    // Visits all ten names, not just those in use: after a removal the list is shorter, and the
    // old last entry would otherwise remain and be read again.
    for (int i = 1; i <= kRecentFileCount; ++i) {
        const QString name = QString::fromLatin1(kRecent) + QString::number(i);
        if (i <= files.size())
            m_Settings.setValue(name, files.at(i - 1));
        else
            m_Settings.remove(name);
    }
}

double CAppSettings::positive(const char* name, double fallback) const
{
    bool ok = false;
    const double value = m_Settings.value(key(kSettings, name)).toDouble(&ok);
    // Missing or non-numeric text leaves ok false; zero, negative, infinite and NaN values fail
    // the other tests. All of them give the fallback.
    return ok && std::isfinite(value) && value > 0 ? value : fallback;
}

BatteryProfile CAppSettings::batteryProfile() const
{
    const BatteryProfile defaults;
    BatteryProfile profile;
    profile.capacityMah = positive("BatteryCapacity", defaults.capacityMah);
    profile.transmitMa = positive("TransmitCurrent", defaults.transmitMa);
    profile.receiveMa = positive("ReceiveCurrent", defaults.receiveMa);
    profile.sleepMa = positive("SleepCurrent", defaults.sleepMa);
    const double bytes = positive("PacketLength", defaults.packetBytes);
    // The range is tested before the cast, since converting a double that int cannot hold is
    // undefined. The lower bound matters too: 0.5 is positive but would become 0. So 12.9 gives
    // 12, while 70000 gives the default.
    profile.packetBytes = bytes >= 1 && bytes <= 65535 ? static_cast<int>(bytes) : defaults.packetBytes;
    profile.targetYears = positive("TargetBatteryLife", defaults.targetYears);
    return profile;
}

void CAppSettings::setBatteryProfile(const BatteryProfile& profile)
{
    m_Settings.setValue(key(kSettings, "BatteryCapacity"), profile.capacityMah);
    m_Settings.setValue(key(kSettings, "TransmitCurrent"), profile.transmitMa);
    m_Settings.setValue(key(kSettings, "ReceiveCurrent"), profile.receiveMa);
    m_Settings.setValue(key(kSettings, "SleepCurrent"), profile.sleepMa);
    m_Settings.setValue(key(kSettings, "TargetBatteryLife"), profile.targetYears);
    m_Settings.setValue(key(kSettings, "PacketLength"), profile.packetBytes);
}

double CAppSettings::dutyCycleLimit() const
{
    const double share = positive("DutyCycleLimit", kDefaultDutyCycleLimit);
    // The limit is a fraction, with 1.0 still accepted. A larger value such as 5 gives the
    // default; it is not clamped to 1.0.
    return share <= 1.0 ? share : kDefaultDutyCycleLimit;
}

void CAppSettings::setDutyCycleLimit(double share)
{
    m_Settings.setValue(key(kSettings, "DutyCycleLimit"), share);
}
