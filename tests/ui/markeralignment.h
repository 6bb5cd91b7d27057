#pragma once
// The planning page's markers read back and compared with the document's nodes.
#include <QJsonArray>
#include <QJsonDocument>

#include "maptestsupport.h"
#include "model/network.h"

// The page's markers against the network's nodes: the first difference, or nothing.
inline QString misalignment(CIEView& view, const CNetwork* network)
{
    const QString script = QStringLiteral("JSON.stringify(markers.map(function (m) { return "
                                          "[m.options.title, m.getLatLng().lat, m.getLatLng().lng]; }))");
    const QJsonArray markers = QJsonDocument::fromJson(runJs(view, script).toString().toUtf8()).array();
    const int nodes = network ? network->nodeCount() : 0;
    if (markers.size() != nodes)
        return QStringLiteral("%1 markers for %2 nodes").arg(markers.size()).arg(nodes);
    for (int k = 0; k < nodes; ++k) {
        const CNetworkNode* node = network->node(k);
        const QJsonArray m = markers[k].toArray();
        if (!node) { // an empty slot keeps its place with an untitled marker
            if (!m[0].toString().isEmpty())
                return QStringLiteral("marker %1 of an empty slot is titled %2").arg(k).arg(m[0].toString());
            continue;
        }
        if (m[0].toString() != QString::fromStdString(node->name()) || m[1].toDouble() != node->latitude()
            || m[2].toDouble() != node->longitude())
            return QStringLiteral("marker %1 is %2, node %1 is %3 at %4 %5")
                .arg(k)
                .arg(QString::fromUtf8(QJsonDocument(m).toJson(QJsonDocument::Compact)),
                     QString::fromStdString(node->name()))
                .arg(node->latitude(), 0, 'g', 17)
                .arg(node->longitude(), 0, 'g', 17);
    }
    return {};
}

// The markers settle once the window has handled what the step set off.
inline QString settledMisalignment(CIEView& view, const CNetwork* network)
{
    QString problem;
    for (int attempt = 0; attempt < 100; ++attempt) {
        problem = misalignment(view, network);
        if (problem.isEmpty())
            break;
        letPageRun(50);
    }
    return problem;
}
