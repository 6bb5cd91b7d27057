#pragma once
#include <optional>

#include <QObject>

#include "analysis/repairsuggestions.h"

class CMainFrame;
class CNetwork;
class CWarningBar;

// The warning pane's suggestions: looks for changes that make the waiting run's layout robust,
// shows them in the pane and as ghosts on the planning map, and on "Apply" ends the run as "Back
// to planning" and makes them one edit step once the run has ended.
class CRepairController : public QObject {
    Q_OBJECT
public:
    explicit CRepairController(CMainFrame& frame);

    // Takes the pane's buttons; called once the pane exists.
    void attach(CWarningBar& bar);
    const std::optional<RepairPlan>& plan() const { return m_Plan; }

public slots:
    void suggest();
    void apply();
    // The warning was answered or its texts changed: the suggestions are gone.
    void drop();

private:
    void applyAfterRun();

    CMainFrame& m_Frame;
    CWarningBar* m_pBar = nullptr;
    CNetwork* m_pNetwork = nullptr; // the network the plan belongs to
    std::optional<RepairPlan> m_Plan;
    bool m_bApplyPending = false;
};
