#pragma once
#include <QObject>

class CIEView;
class CPreviewPane;
class CResultsBar;
class CSimulationBar;
class CVeloraDoc;
class QWidget;

// The simulation pane's load display: colours the planning map's nodes by the load they carry in
// the result on display, lists the most loaded nodes in the output pane and names those over the
// duty-cycle limit; and the battery profile those figures are worked out with.
class CLoadController : public QObject {
    Q_OBJECT
public:
    // `window` parents the controller and the battery profile dialog.
    CLoadController(CVeloraDoc& doc, CSimulationBar& bar, CResultsBar& results, CIEView& planningMap,
                    CPreviewPane& output, QWidget& window);

    // The result row whose load the map shows, or -1.
    int shownRow() const { return m_nShownRow; }

public slots:
    void showLoad(int row);
    void editBatteryProfile();
    // Another result, a new run or another network: the colours no longer apply.
    void clearLoad();
    // The project or the battery profile changed: the load shown is worked out again while the
    // results are those of the network as it is now, and withdrawn otherwise.
    void refreshLoad();

private:
    CVeloraDoc& m_Doc;
    CSimulationBar& m_Bar;
    CIEView& m_PlanningMap;
    CPreviewPane& m_Output;
    QWidget& m_Window;
    int m_nShownRow = -1;
};
