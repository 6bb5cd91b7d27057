#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>
#include <memory>

#include "map/mappage.h"
#include "map/mapview.h"
#include "maptestsupport.h"
#include "model/network.h"
#include "model/veloradoc.h"

namespace {

// A geocoder on this machine in the manner of the default service: it answers every search
// with one place (or none for "nowhere"), and records when each request came and who sent it.
class LocalGeocoder : public QObject {
public:
    LocalGeocoder()
    {
        m_Server.listen(QHostAddress::LocalHost);
        connect(&m_Server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_Server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        });
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_Server.serverPort()); }

    QList<qint64> times;
    QList<QByteArray> requestLines;
    QList<QByteArray> userAgents;

private:
    void answer(QTcpSocket* socket)
    {
        const QByteArray request = socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        const QByteArray line = request.left(request.indexOf("\r\n"));
        QByteArray agent;
        for (const QByteArray& header : request.split('\n'))
            if (header.toLower().startsWith("user-agent:"))
                agent = header.mid(11).trimmed();
        times.append(m_Clock.elapsed());
        requestLines.append(line);
        userAgents.append(agent);
        if (line.contains("down")) {
            socket->write("HTTP/1.1 503 Service Unavailable\r\nAccess-Control-Allow-Origin: *\r\n"
                          "Connection: close\r\nContent-Length: 0\r\n\r\n");
            socket->disconnectFromHost();
            return;
        }
        const QByteArray body =
            line.contains("nowhere")
                ? QByteArray("[]")
                : QByteArray(R"([{"lat":"52.52","lon":"13.40","display_name":"<b>Berlin</b>, Deutschland",)"
                             R"("boundingbox":["52.3","52.7","13.1","13.8"]}])");
        socket->write(
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nAccess-Control-Allow-Origin: *\r\n"
            "Connection: close\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QTcpServer m_Server;
    QElapsedTimer m_Clock = [] {
        QElapsedTimer clock;
        clock.start();
        return clock;
    }();
};

} // namespace

// The address search against the configured geocoder, and the service's usage rules.
class AddressSearchTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_Settings;
    LocalGeocoder m_Geocoder;
    CVeloraDoc m_Doc;
    std::unique_ptr<CIEView> m_pView;
    QStringList m_Alerts;

    QVariant js(const QString& script) { return runJs(*m_pView, script); }

private slots:
    void initTestCase()
    {
        useOfflineMapSettings(m_Settings);
        QSettings("Norvane AG", "Velora-Studio").setValue("Map/GeocoderUrl", m_Geocoder.url());
        m_pView = loadedMapView(CIEView::PlanningMap, m_Doc);
        QVERIFY(m_pView->pageLoaded());
        connect(m_pView->mapPage(), &CMapPage::alertRaised, this,
                [this](const QString& text) { m_Alerts << text; });
    }

    void placeButtonPutsANodeAtTheFirstPlace()
    {
        js("$('#address').val('Berlin'); $('#placeButton').click(); 0");
        QVERIFY(waitUntil([&] { return m_Doc.GetCurrentNetwork()->nodeCount() == 1; }, 15000));
        QCOMPARE(m_Doc.GetCurrentNetwork()->node(0)->latitude(), 52.52);
        QVERIFY(m_Geocoder.requestLines.last().contains("/search?"));
        QVERIFY(m_Geocoder.userAgents.last().startsWith("Velora-Studio/"));
    }

    // The text is handed over as it was typed, "$&" included.
    void nothingFoundNamesTheInput()
    {
        js("$('#address').val('nowhere $& 1'); $('#placeButton').click(); 0");
        QVERIFY(waitUntil([&] { return !m_Alerts.isEmpty(); }, 15000));
        const QString expected =
            QString::fromStdString(LoadLocalizedString(IDS_PLACENOTFOUND)).replace("%s", "nowhere $& 1");
        QCOMPARE(m_Alerts.takeFirst(), expected);
        QCOMPARE(m_Doc.GetCurrentNetwork()->nodeCount(), 1);
    }

    // A service that does not answer is not a place that was not found.
    void unansweredSearchSaysTheServiceIsMissing()
    {
        js("$('#address').val('down town'); $('#placeButton').click(); 0");
        QVERIFY(waitUntil([&] { return !m_Alerts.isEmpty(); }, 15000));
        QCOMPARE(m_Alerts.takeFirst(), QString::fromStdString(LoadLocalizedString(IDS_GEOCODERUNAVAILABLE)));
    }

    // Typing asks for suggestions only after a pause, and no faster than once a second.
    void suggestionsWaitForAPauseAndKeepTheirDistance()
    {
        const int before = m_Geocoder.times.size();
        js("var input = $('#address'); input.val('');"
           "['Pa', 'Par', 'Pari', 'Paris'].forEach(function (text, i) {"
           "  setTimeout(function () { input.val(text); input[0].dispatchEvent(new Event('input')); }, i * "
           "150); }); 0");
        letPageRun(900);
        QCOMPARE(m_Geocoder.times.size(), before);
        QVERIFY(waitUntil([&] { return js("$('.ui-autocomplete li').length").toInt() > 0; }, 15000));
        QCOMPARE(m_Geocoder.times.size(), before + 1);
        QVERIFY(m_Geocoder.requestLines.last().contains("q=Paris"));
        // The place's name is shown as text.
        QCOMPARE(js("$('.ui-autocomplete li').first().text()").toString(),
                 QStringLiteral("<b>Berlin</b>, Deutschland"));
        QCOMPARE(js("$('.ui-autocomplete li b').length").toInt(), 0);

        js("searchPlaces('Lyon'); searchPlaces('Nice'); 0");
        QVERIFY(waitUntil([&] { return m_Geocoder.times.size() == before + 3; }, 15000));
        // The page spaces its requests a second apart; the arrival times seen here can come closer
        // by the delivery delay of a busy machine, hence the margin.
        for (int i = before + 1; i < m_Geocoder.times.size(); ++i)
            QVERIFY2(m_Geocoder.times[i] - m_Geocoder.times[i - 1] >= 800, "requests closer than a second");
    }

    void cleanupTestCase() { m_pView.reset(); }
};

QTEST_MAIN(AddressSearchTest)
#include "addresssearch_test.moc"
