#pragma once
#include <QObject>

class CMainFrame;

// The simulation pane's load display: colours the planning map's nodes by the load they carry in
// the result on display, lists the most loaded nodes in the output pane and names those over the
// duty-cycle limit; and the battery profile those figures are worked out with.
class CLoadController : public QObject {
    Q_OBJECT
public:
    explicit CLoadController(CMainFrame& frame);

public slots:
    void showLoad(int row);
    void editBatteryProfile();
    // Another result, a new run or another network: the colours no longer apply.
    void clearLoad();

private:
    CMainFrame& m_Frame;
};
