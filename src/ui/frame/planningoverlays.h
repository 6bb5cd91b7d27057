#pragma once
#include <QObject>

class CLoadController;
class CMainFrame;

// The one place that decides when the planning map's overlays no longer apply: the routes or the
// comparison that the analysis pane drew there, and the load of a result. After a change of the
// project the analysis drawing goes and the load is worked out again (or goes with its results);
// leaving the analysis pane takes its drawing along, leaving the simulation pane the load. The
// simulation pane withdraws its own result links once they belong to an earlier state.
class CPlanningOverlays : public QObject {
    Q_OBJECT
public:
    CPlanningOverlays(CMainFrame& frame, CLoadController& load);

    // The planning map's links are the analysis pane's (DI routes or a comparison with the plan).
    bool showsAnalysisLinks() const { return m_bAnalysisLinks; }

private:
    void followDocument();
    void followCategory(int index);
    void clearAnalysisLinks();

    CMainFrame& m_Frame;
    CLoadController& m_Load;
    bool m_bAnalysisLinks = false;
};
