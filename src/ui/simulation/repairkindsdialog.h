#pragma once
#include <QDialog>
#include <array>

#include "analysis/repairsuggestions.h"
#include "model/buildingtype.h"

class CNetwork;
class QCheckBox;
class QGroupBox;
class QListWidget;
class QSpinBox;

// The kinds of change the suggestions may use: new relay nodes with the mountings a relay may have,
// an external antenna for a node, another mounting for the nodes ticked, and how many changes.
class CRepairKindsDialog : public QDialog {
    Q_OBJECT
public:
    CRepairKindsDialog(const RepairOptions& options, const CNetwork& network, QWidget* parent = nullptr);

    // The options given with the choices of the dialog.
    RepairOptions options() const;

    QGroupBox* relaysBox() const { return m_pRelays; }
    QCheckBox* relayMounting(int type) const { return m_RelayMountings[static_cast<std::size_t>(type)]; }
    QCheckBox* antennasBox() const { return m_pAntennas; }
    QGroupBox* mountingsBox() const { return m_pMountings; }
    QListWidget* mountingNodes() const { return m_pNodes; }
    QSpinBox* maxChangesBox() const { return m_pMaxChanges; }

private:
    RepairOptions m_Options;
    QGroupBox* m_pRelays;
    std::array<QCheckBox*, kBuildingTypeCount> m_RelayMountings{};
    QCheckBox* m_pAntennas;
    QGroupBox* m_pMountings;
    QListWidget* m_pNodes;
    QSpinBox* m_pMaxChanges;
};
