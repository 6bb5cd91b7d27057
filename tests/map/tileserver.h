#pragma once
// A tile service on the loopback interface for the page tests: every tile is one colour per zoom
// level, each request is counted with its User-Agent, and the server can be stopped.
#include <QBuffer>
#include <QColor>
#include <QHostAddress>
#include <QImage>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

class CLoopbackTileServer : public QObject {
public:
    // The colour of every tile of `zoom`.
    static QColor colourOf(int zoom) { return QColor::fromHsv((zoom * 47) % 360, 200, 220).toRgb(); }

    bool start()
    {
        connect(&m_Server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_Server.nextPendingConnection()) {
                ++openConnections;
                connect(socket, &QObject::destroyed, this, [this, socket] {
                    m_Pending.remove(socket);
                    --openConnections;
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
            }
        });
        return m_Server.listen(QHostAddress::LocalHost, 0);
    }
    // The service goes away: it takes no new connections and drops the ones it holds, so that no
    // request can arrive after this.
    void stop()
    {
        m_Server.close();
        for (QTcpSocket* socket : m_Server.findChildren<QTcpSocket*>())
            socket->abort();
    }
    QString urlTemplate() const
    {
        return QStringLiteral("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(m_Server.serverPort());
    }

    int requests = 0;
    int openConnections = 0; // accepted and not yet closed: a request may still arrive on them
    QStringList userAgents;
    QStringList paths;
    QByteArray cacheControl = "max-age=0";

private:
    void answer(QTcpSocket* socket)
    {
        m_Pending[socket] += socket->readAll();
        const QByteArray request = m_Pending[socket];
        if (!request.contains("\r\n\r\n"))
            return;
        m_Pending.remove(socket);
        ++requests;
        paths << QString::fromLatin1(request.left(request.indexOf('\r')));
        static const QRegularExpression agent(QStringLiteral("\r\nUser-Agent: ([^\r]*)"),
                                              QRegularExpression::CaseInsensitiveOption);
        userAgents << agent.match(QString::fromLatin1(request)).captured(1);
        static const QRegularExpression path(QStringLiteral("^GET /(\\d+)/(\\d+)/(\\d+)\\.png "));
        const QRegularExpressionMatch m = path.match(QString::fromLatin1(request));
        QByteArray body;
        QByteArray status = "404 Not Found";
        if (m.hasMatch()) {
            QImage tile(256, 256, QImage::Format_RGB32);
            tile.fill(colourOf(m.captured(1).toInt()));
            QBuffer buffer(&body);
            buffer.open(QIODevice::WriteOnly);
            tile.save(&buffer, "PNG");
            status = "200 OK";
        }
        socket->write("HTTP/1.1 " + status + "\r\nContent-Type: image/png\r\nCache-Control: " + cacheControl
                      + "\r\nContent-Length: " + QByteArray::number(body.size())
                      + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QTcpServer m_Server;
    QHash<QTcpSocket*, QByteArray> m_Pending;
};
