#pragma once
#include <QPointer>
#include <functional>

#include "model/documentobserver.h"
#include "ui/analysis/analysismap.h"

class CIEView;
class CVeloraDoc;

// The analysis pane's map side: the planning map, and the analysis map that the window creates
// on first use. The analysis map shows a network that the project owns; the reference is
// dropped when the project lets go of that network.
class CAnalysisMapViews : public CAnalysisMap, public CDocumentObserver {
public:
    using ViewSource = std::function<CIEView*()>;

    // `existing` gives the analysis map if it exists, `create` creates it when needed;
    // `showTab` brings it to the front.
    CAnalysisMapViews(CVeloraDoc& doc, CIEView& planning, ViewSource existing, ViewSource create,
                      std::function<void()> showTab);
    ~CAnalysisMapViews() override;

    bool isPageLoaded() const override;
    bool hasAnalysisView() const override;
    CNetwork* attachedNetwork() const override;
    void showOnAnalysisMap(CNetwork& network) override;

    // CDocumentObserver
    void documentChanged(const DocumentChange& change) override;

private:
    // The changes followed here.
    void networkRemoving(CNetwork& network);
    void contentsDeleting();

    CVeloraDoc& m_Doc;
    CIEView& m_Planning;
    ViewSource m_Existing;
    ViewSource m_Create;
    std::function<void()> m_ShowTab;
};
