#include "map/mappage.h"

#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include "map/mapsettings.h"
#include "map/tileschemehandler.h"

CMapPage::CMapPage(QObject* parent) : QWebEnginePage(parent)
{
    // The page comes from the resources and fetches addresses from the geocoding service; its base
    // tiles come through the host.
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    // The services' usage rules ask for an agent that names the program.
    profile()->setHttpUserAgent(mapUserAgent());
    CTileSchemeHandler::installOn(*profile());
}

void CMapPage::javaScriptAlert(const QUrl&, const QString& msg)
{
    emit alertRaised(msg);
}

void CMapPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int lineNumber,
                                        const QString& sourceID)
{
    emit consoleMessage(QStringLiteral("%1:%2: %3").arg(sourceID).arg(lineNumber).arg(message));
}
