#pragma once
#include <QWidget>
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "map/mapnodetree.h"
#include "model/buildingtype.h"
#include "model/documentobserver.h"
#include "model/fieldchecks.h"
#include "ui/editing/edittarget.h"
#include "ui/editing/networkorder.h"

class CBalloonTip;
class CEditHistory;
class CGridView;
class CMapMarkerCalls;
class CMetaDataView;
class CNetworksTree;
class CTriStateCheckBox;
class CVeloraDoc;
class QComboBox;
class QGroupBox;
class QItemSelection;
class QLabel;
class QLineEdit;
class QTreeWidgetItem;
class QUndoCommand;

// The network configuration pane: the tree of networks and nodes and the fields of the
// selected item. Every accepted edit goes to the model at once and marks the project modified.
class CNetworksBar : public QWidget, public CDocumentObserver, public CMapNodeTree, public CNetworkOrder {
    Q_OBJECT
public:
    // The empty item after the building types, shown while several nodes are selected.
    static constexpr int kEmptyBuildingType = kBuildingTypeCount;

    explicit CNetworksBar(CVeloraDoc& doc, QWidget* parent = nullptr);
    ~CNetworksBar() override;

    void setMapCalls(CMapMarkerCalls* map) { m_pMap = map; }
    CMapMarkerCalls* mapCalls() const { return m_pMap; }
    // Every edit becomes a step of this history; without one, edits are applied directly.
    void setEditHistory(CEditHistory* history) { m_pHistory = history; }
    void setMetadataViews(CMetaDataView* view, CGridView* grid);

    // Once: the root item, the lists, the texts. Later calls do nothing.
    void OnInitialUpdate();
    void ApplyLanguage();

    // CMapNodeTree: the pane keeps the item of each network and node.
    void AddNetworkItem(CNetwork& network) override;
    void AddNodeItem(CNetworkNode& node) override;
    void ExpandNetworkItem(CNetwork& network) override;
    void DeleteNodeItem(CNetworkNode& node) override;
    // The map page selected a node (marker click, aggregation toggle).
    void SelectNodeItem(CNetworkNode& node) override;
    // The fields again from the selected item's data.
    void RefreshFields() override;

    void SelectNetworkItem(CNetwork& network);
    void ApplyFields();
    // The Delete command on the current selection.
    void DeleteSelection();

    CNetwork* selectedNetwork() const { return m_pSelectedNetwork; }
    // The node when the tree's selection is exactly one node item, else null.
    CNetworkNode* singleSelectedNode() const;
    CNetworksTree* tree() const { return m_pTree; }
    QTreeWidgetItem* rootItem() const { return m_pRoot; }
    CBalloonTip* balloon() const { return m_pBalloon; }
    // The item that shows the network or node, or null when it has none.
    QTreeWidgetItem* itemOf(const CNetwork& network) const;
    QTreeWidgetItem* itemOf(const CNetworkNode& node) const;

    // CNetworkOrder: the networks in the order of their items under the root.
    int networkPosition(const CNetwork& network) const override;
    CNetwork* neighbourNetwork(const CNetwork& network) const override;
    void placeNetwork(CNetwork& network, int position) override;

    // CDocumentObserver
    void documentChanged(const DocumentChange& change) override;

signals:
    // The configuration pane wants this metadata view's tab in front.
    void metadataTabRequested(QWidget* view);

private:
    // The changes followed here.
    void nodeAdded(CNetwork& network, int index);
    void nodeRemoving(CNetwork& network, int index, CNetworkNode& node);
    void nodeChanged(CNetwork& network, int index);
    void networkRenamed(CNetwork& network, const char* oldName);
    void networkRemoving(CNetwork& network);
    void networkAdded(CNetwork& network);
    void currentNetworkChanged(CNetwork* network);
    void contentsDeleting();

    enum class Selection { None, OneNode, SeveralNodes, OneNetwork, Other };

    void buildLayout();
    void fillBuildingTypes();
    Selection selectionKind() const;
    void onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void selectionRules(QTreeWidgetItem* item, bool byUser);
    void showNodeSelection(CNetworkNode& node, bool several, bool byUser);
    void showNetworkSelection(CNetwork& network);
    void loadNodeFields(const CNetworkNode& node);
    void showFields();
    void enableGroups(bool network, bool node);

    void onNetworkNameEdited(const QString& text);
    void onNodeNameFinished();
    void onSerialEdited(const QString& text);
    void onBuildingTypeChosen(int index);
    void onAggregationClicked();
    void rejectEdit(QLineEdit* edit, const QString& title, const QString& text);

    void applyNetwork(CNetwork& network);
    void applyNode(CNetworkNode& node);
    void applySeveralNodes(const QList<QTreeWidgetItem*>& items);
    void applyEdit(QUndoCommand* step);

    EditTarget target() const { return {m_Doc}; }
    // The node's marker index on the planning map, or -1 when its network is not shown there.
    int markerIndex(const CNetworkNode& node) const;
    void withSelectionGuard(const std::function<void()>& change);
    // Forgets the items of the network and its nodes (the tree deletes them with the network's).
    void forgetNetworkItems(CNetwork& network);

    CVeloraDoc& m_Doc;
    CMapMarkerCalls* m_pMap = nullptr;
    CEditHistory* m_pHistory = nullptr;
    CMetaDataView* m_pMetaDataView = nullptr;
    CGridView* m_pGridView = nullptr;
    bool m_bInitialised = false;
    bool m_bSelectingByCode = false;
    bool m_bApplying = false; // the pane's own edit: its fields show the new values already
    std::unordered_map<const CNetwork*, QTreeWidgetItem*> m_NetworkItems;
    std::unordered_map<const CNetworkNode*, QTreeWidgetItem*> m_NodeItems;

    QLabel* m_pTitle;
    CNetworksTree* m_pTree;
    QTreeWidgetItem* m_pRoot = nullptr;
    QGroupBox* m_pNetworkGroup;
    QLabel* m_pNetworkLabel;
    QLineEdit* m_pNetworkName;
    QGroupBox* m_pNodeGroup;
    QLabel* m_pNodeNameLabel;
    QLineEdit* m_pNodeName;
    QLabel* m_pSerialLabel;
    QLineEdit* m_pSerial;
    QLabel* m_pTypeLabel;
    QComboBox* m_pBuildingType;
    CTriStateCheckBox* m_pAggregation;
    CBalloonTip* m_pBalloon;

    // The fields: the last accepted values of the edits and the hidden network settings.
    CNetwork* m_pSelectedNetwork = nullptr;
    QString m_strNetworkName;
    QString m_strNodeName;
    std::uint32_t m_nSerialNumber = 0;
    NetworkSettingsFields m_Settings;
    QString m_strTitle;
    bool m_bAggregationChanged = false;
    bool m_bTypeChanged = false;
};
