#pragma once
#include <cstddef>
#include <optional>
#include <thread>

#include "common/drawlinks.h"
#include "common/resultstable.h"
#include "display/outputentry.h"

class CNetwork;

// What the drawing step reads of the simulation run it follows, once that run has ended.
class CDrawLinksSource {
public:
    virtual ~CDrawLinksSource() = default;
    virtual bool isRunActive() const = 0;
    // The planner cancelled the run, which therefore has no results.
    virtual bool wasCancelled() const = 0;
    virtual ResultsTable results() const = 0;
    virtual const CNetwork* network() const = 0;
    // Number of edges of the run's minimal cut.
    virtual std::size_t minimalCutSize() const = 0;
};

// Where the drawing step's updates go. Every post must keep its order; a window that does not
// exist (any more) has its posts skipped.
class CDrawLinksTarget {
public:
    virtual ~CDrawLinksTarget() = default;
    virtual bool hasMainWindow() const { return true; }
    virtual bool hasMapView() const = 0;
    virtual bool hasOutputPane() const = 0;
    virtual void postSetBusy() = 0;
    virtual void postShowLinks(DrawLinksRequestPtr request, std::optional<linkBounds> bounds) = 0;
    // The planning map's page of the output pane.
    virtual void postOutputClear() = 0;
    virtual void postOutputEntries(COutputEntryList entries) = 0;
    virtual void postOutputRender() = 0;
};

// The link drawing step of a simulation run: it waits for the run to end, then shows the best
// result (row 0) on the planning map and in the output pane. A run without results clears the
// map's links; the output pane says that the network cannot be realised, or, when the planner
// cancelled the run, that it was cancelled. Requests travel as shared
// pointers, so none is left behind when the step has ended.
class CDrawLinksThread {
public:
    static constexpr int kFinished = 0;
    static constexpr int kHighPacketCount = -1;

    CDrawLinksThread(const CDrawLinksSource& source, CDrawLinksTarget& target, TextLookup lookup);
    CDrawLinksThread(const CDrawLinksThread&) = delete;
    CDrawLinksThread& operator=(const CDrawLinksThread&) = delete;
    // Waits for a started step to end.
    ~CDrawLinksThread();

    // Runs the step on a thread of its own.
    void start();
    void join();
    // The step itself, on the calling thread; returns the exit code.
    int run();
    int exitCode() const { return m_nExitCode; }

private:
    const CDrawLinksSource& m_Source;
    CDrawLinksTarget& m_Target;
    TextLookup m_Lookup;
    std::thread m_Thread;
    int m_nExitCode = kFinished;
};
