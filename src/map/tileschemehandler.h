#pragma once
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

    // Installs the handler on `profile` once, before its first page loads.
    static void installOn(QWebEngineProfile& profile);
};
