#pragma once
#include <optional>

#include "common/drawlinks.h"

// What a run asks of the planning map, on the window's thread: the busy state while it goes, the
// links of a result and the progress of their drawing.
class CPlanningMapRequests {
public:
    virtual ~CPlanningMapRequests() = default;
    // The planning map exists (it does once the main window has made its views).
    virtual bool hasPlanningMap() const = 0;
    virtual void setPlanningMapBusy(bool busy) = 0;
    virtual void showPlanningMapLinks(DrawLinksRequestPtr request, std::optional<linkBounds> bounds) = 0;
    virtual void clearPlanningMapLinks() = 0;
    virtual void showPlanningMapProgress(int percent) = 0;
};
