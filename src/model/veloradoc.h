#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/documentobserver.h"
#include "model/networksmap.h"

struct NetworkSettingsFields;

// The project: the networks map (created on first use), the cached current network,
// the version of the file last read and the modified flag.
class CVeloraDoc {
public:
    CVeloraDoc() = default;
    CVeloraDoc(const CVeloraDoc&) = delete;
    CVeloraDoc& operator=(const CVeloraDoc&) = delete;

    // The current network; creates "Netzwerk_#<count+1>" when the project has no networks.
    CNetwork* GetCurrentNetwork();
    void SetCurrentNetwork(CNetwork* network);
    // The current network without creating one: null while the project has no networks.
    CNetwork* existingCurrentNetwork();

    // Creates the node for a marker that has none yet and stores it at `index`.
    CNetworkNode* AddNode(CNetwork& network, int index, double latitude, double longitude, double worldX,
                          double worldY);
    // Stores a ready-made node at `index`: an empty entry there takes it, otherwise the nodes from
    // `index` on move up by one (the list grows when needed). Sets its owner and, when it has no
    // name yet, gives it the default one; the views hear of it as of a placed node. Like every
    // change of the nodes' list or places, it marks the project modified.
    CNetworkNode* InsertNode(CNetwork& network, int index, std::unique_ptr<CNetworkNode> node);
    // Overwrites the position (and network) of a node; returns whether anything changed.
    bool MoveNode(CNetworkNode& node, CNetwork& network, double latitude, double longitude, double worldX,
                  double worldY);
    void RemoveNode(CNetwork& network, int index);
    // Takes the node at `index` out of its network (later nodes move down by one) and hands it to
    // the caller, who may insert it again; the views hear of it as of a removal.
    std::unique_ptr<CNetworkNode> TakeNode(CNetwork& network, int index);
    // The fields of a node; each tells the views of its one change, and nothing when the
    // value is the node's already (the result says whether anything changed).
    bool SetNodeName(CNetworkNode& node, const std::string& name);
    bool SetNodeSerialNumber(CNetworkNode& node, int serialNumber);
    bool SetNodeBuildingType(CNetworkNode& node, int buildingType);
    bool SetNodeAggregation(CNetworkNode& node, bool aggregation);
    bool SetNodeMetaData(CNetworkNode& node, const CMetaDataOb& record);
    // The aggregation counts, data rate and frequency band of a network.
    bool SetNetworkSettings(CNetwork& network, const NetworkSettingsFields& settings);
    // Takes one network out of the project and destroys it; the current network is cleared when
    // it was this one.
    void RemoveNetwork(CNetwork& network);
    // Takes one network out of the project and hands it to the caller; it is no longer current.
    std::unique_ptr<CNetwork> TakeNetwork(CNetwork& network);
    // Puts a network back into the project under its name; null (nothing changed) when another
    // network bears that name.
    CNetwork* InsertNetwork(std::unique_ptr<CNetwork> network);
    // Renames a network; false (nothing changed) when another network bears the name.
    bool RenameNetwork(CNetwork& network, const std::string& newName);

    // Destroys every network and empties the map; the current network and the calibration are
    // cleared too and the document counts as not modified.
    void DeleteContents();

    CNetworksMap* networks() const { return m_pNetworks.get(); }
    // The map, created when absent (a loader fills it).
    CNetworksMap& ensureNetworks();
    CNetwork* cachedCurrentNetwork() const { return m_pCurrentNetwork; }
    void setCachedCurrentNetwork(CNetwork* network) { m_pCurrentNetwork = network; }

    // The calibration of the channel model kept beside the project: the text of its calibration
    // file, read once when the project is opened or calibrated and saved beside it with the
    // project. Nothing when the project has none; emptying the document drops it.
    const std::optional<std::string>& calibrationText() const { return m_Calibration; }
    void setCalibrationText(std::optional<std::string> text) { m_Calibration = std::move(text); }

    double fileVersion() const { return m_dFileVersion; }
    void setFileVersion(double version) { m_dFileVersion = version; }

    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true);

    void addObserver(CDocumentObserver* observer);
    void removeObserver(CDocumentObserver* observer);
    const std::vector<CDocumentObserver*>& observers() const { return m_Observers; }

private:
    void tell(const DocumentChange& change);
    // Tells of a change of one field of the node (a node of no network is no view's concern).
    void tellNodeField(DocumentChangeKind kind, CNetworkNode& node);

    std::unique_ptr<CNetworksMap> m_pNetworks;
    CNetwork* m_pCurrentNetwork = nullptr;
    std::optional<std::string> m_Calibration;
    double m_dFileVersion = 0.0;
    bool m_bModified = false;
    std::vector<CDocumentObserver*> m_Observers;
};
