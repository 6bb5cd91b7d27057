#pragma once
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class CIEView;
class CNetwork;
class CNetworkNode;

// The host object that the map page reaches as window.external over the web channel. The
// method names, argument order and results are the page protocol; the page matches the
// names without regard to case. Page values arrive as plain JSON data.
class CMapExternal : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantMap mapSettings READ mapSettings CONSTANT)
public:
    explicit CMapExternal(CIEView& view);

    QVariantMap mapSettings() const;
    bool hasScriptMap() const { return m_bHasScriptMap; }
    bool hasScriptProjection() const { return m_bHasScriptProjection; }

    Q_INVOKABLE void setglobals(const QVariant& globals);
    Q_INVOKABLE void setmap(const QVariant& map);
    // Every marker's position and world coordinates, in marker order.
    Q_INVOKABLE void setpoints(const QVariant& points);
    Q_INVOKABLE void setprojection(const QVariant& projection);
    Q_INVOKABLE QString getrfnodename(int index);
    Q_INVOKABLE void setlectrfnode(int index);
    Q_INVOKABLE bool deleterfnode(int index);
    Q_INVOKABLE QString gettile(int x, int y, int zoom);
    Q_INVOKABLE void outputdebugstringjs(const QString& text);
    Q_INVOKABLE void setloaded(int flag);
    Q_INVOKABLE QString getlocalisedstring(int id);
    Q_INVOKABLE bool allowuserinteraction();
    Q_INVOKABLE bool togglenodetype(int index);
    Q_INVOKABLE void setdownloadprogress(int percent);
    // The base map's notice for the tiles zoom/x0..x1/y0..y1 in view; empty when none is due.
    Q_INVOKABLE QString basemapnotice(int zoom, int x0, int y0, int x1, int y1);

private:
    // The planning map's current network when index names a node of it; shows the
    // invalid-argument message otherwise.
    CNetwork* networkForIndex(int index);

    CIEView& m_View;
    bool m_bHasScriptMap = false;
    bool m_bHasScriptProjection = false;
};
