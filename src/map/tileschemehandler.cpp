#include "map/tileschemehandler.h"

#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include "map/baselayer.h"

namespace {

// Runs before main(): the browser takes schemes only before the application object exists.
void registerTileScheme()
{
    QWebEngineUrlScheme scheme(kTileScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // A secure scheme, which the program's pages (from its resources) may load pictures from.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(registerTileScheme)

void CTileSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    if (job->requestMethod() != "GET") {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    CBaseLayer::instance().serve(job);
}

void CTileSchemeHandler::installOn(QWebEngineProfile& profile)
{
    if (profile.urlSchemeHandler(kTileScheme))
        return;
    profile.installUrlSchemeHandler(kTileScheme, new CTileSchemeHandler(&profile));
    profile.setUrlRequestInterceptor(new CTileRequestGuard(&profile));
}

void CTileRequestGuard::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    const QString scheme = info.requestUrl().scheme();
    if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeImage
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
        info.block(true);
}
