#pragma once
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlSchemeHandler>

class QWebEngineProfile;

// The scheme the map page's base tiles are asked for by: the page knows no tile service, no
// address and no key, so every base tile it shows passes the host and its cache. The scheme is
// registered before the program builds its application object (the browser requires that).
inline constexpr const char kTileScheme[] = "velora-tile";

class CTileSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override;

    // Installs the handler on `profile` once, before its first page loads, with the guard below.
    static void installOn(QWebEngineProfile& profile);
};

// Keeps the pages from fetching pictures from the net themselves: every base tile takes the way
// through the host (its cache, its agent, its key), and a page could not show the service's tiles
// behind the host's back. Other requests (the geocoding service) pass.
class CTileRequestGuard : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;
};
