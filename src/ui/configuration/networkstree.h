#pragma once
#include <QTreeWidget>

class CNetwork;
class CNetworkNode;

// The configuration pane's tree: root, networks and nodes, several items selectable with the
// usual mouse and keyboard gestures. Each item carries its network or node.
class CNetworksTree : public QTreeWidget {
    Q_OBJECT
public:
    enum ItemKind { RootItem = 0, NetworkItem = 1, NodeItem = 2 };

    explicit CNetworksTree(QWidget* parent = nullptr);

    static ItemKind kind(const QTreeWidgetItem* item);
    static CNetwork* networkOf(const QTreeWidgetItem* item);
    static CNetworkNode* nodeOf(const QTreeWidgetItem* item);
    static void setItemData(QTreeWidgetItem* item, CNetwork* network);
    static void setItemData(QTreeWidgetItem* item, CNetworkNode* node);

    // Every item of the tree, the root included.
    int totalItemCount() const;
    // True while the selection changes because of a mouse click or a key press.
    bool userSelecting() const { return m_bUserSelecting; }

signals:
    // The context menu's Delete entry or the Delete key, when the rules allow it.
    void deleteRequested();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The planner's Yes to deleting the selection.
    bool confirmDelete();
    bool m_bUserSelecting = false;
};
