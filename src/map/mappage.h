#pragma once
#include <QWebEnginePage>

// The browser page of a map view. Script alerts become a signal, so that the view shows them
// as plain-text message boxes (never as markup) and tests can watch them.
class CMapPage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit CMapPage(QObject* parent = nullptr);

signals:
    void alertRaised(const QString& text);
    void consoleMessage(const QString& text);

protected:
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber,
                                  const QString& sourceID) override;
};
