#pragma once
#include <optional>

#include <QObject>

#include "analysis/repairsuggestions.h"

class CCommandStates;
class CEditHistory;
class CIEView;
class CNetwork;
class CRunController;
class CVeloraDoc;
class CWarningBar;

// The warning pane's suggestions: looks for changes that make the waiting run's layout robust,
// shows them in the pane and as ghosts on the planning map, and on "Apply" ends the run as "Back
// to planning" and makes them one edit step once the run has ended.
class CRepairController : public QObject {
    Q_OBJECT
public:
    // The suggestions are made for the current network of `doc` while `runs` waits at the warning.
    CRepairController(CVeloraDoc& doc, CEditHistory& history, CRunController& runs, CIEView& planningMap,
                      CCommandStates& commands, QObject* parent);

    // Takes the pane's buttons; called once the pane exists.
    void attach(CWarningBar& bar);
    const std::optional<RepairPlan>& plan() const { return m_Plan; }
    // The kinds of change allowed and the most changes, for the current network.
    const RepairOptions& options() const { return m_Options; }
    void setOptions(const RepairOptions& options);

public slots:
    void suggest();
    // Asks which kinds of change are allowed; suggests again when suggestions are shown.
    void editKinds();
    void apply();
    // The warning was answered or its texts changed: the suggestions are gone.
    void drop();

private:
    void applyAfterRun();
    // The options, with the nodes ticked forgotten when they belong to another network or layout.
    const RepairOptions& optionsFor(const CNetwork& network);

    CVeloraDoc& m_Doc;
    CEditHistory& m_History;
    CIEView& m_PlanningMap;
    CCommandStates& m_Commands;
    CWarningBar* m_pBar = nullptr;
    CNetwork* m_pNetwork = nullptr; // the network the plan belongs to
    std::optional<RepairPlan> m_Plan;
    bool m_bApplyPending = false;
    RepairOptions m_Options;
    // The network and node count the options' nodes refer to.
    const CNetwork* m_pOptionsNetwork = nullptr;
    int m_nOptionsNodes = 0;
};
