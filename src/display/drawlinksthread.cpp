/*
 * Polls until a simulation run has ended, builds a display from row 0 of its results and posts
 * that display to the map view and the output pane. start() puts run() on a worker thread, and
 * join() or the destructor waits for it. The source and the target are held by reference, so both
 * must outlive the object.
 */
#include "display/drawlinksthread.h"

#include <chrono>

#include "display/resultdisplay.h"
#include "strings/stringids.h"

CDrawLinksThread::CDrawLinksThread(const CDrawLinksSource& source, CDrawLinksTarget& target,
                                   TextLookup lookup)
    : m_Source(source), m_Target(target), m_Lookup(std::move(lookup))
{
}

CDrawLinksThread::~CDrawLinksThread()
{
    // Destroying a std::thread that is still joinable would terminate the program.
    join();
}

void CDrawLinksThread::start()
{
    // The worker writes m_nExitCode without a lock, so exitCode() gives the step's result only
    // after join().
    m_Thread = std::thread([this] { m_nExitCode = run(); });
}

void CDrawLinksThread::join()
{
    if (m_Thread.joinable())
        m_Thread.join();
}

int CDrawLinksThread::run()
{
    if (m_Target.hasMapView())
        m_Target.postSetBusy();
    // The run writes the results table until it ends; read it only then.
    while (m_Source.isRunActive())
        std::this_thread::sleep_for(std::chrono::milliseconds(100));

    const ResultsTable table = m_Source.results();
    CResultDisplay display =
        BuildResultDisplay(table, 0, m_Source.network(), m_Source.minimalCutSize(), m_Lookup);
    // A cancelled run says nothing about whether the network can be realised.
    if (display.noResults && m_Source.wasCancelled())
        display.summary = {COutputEntry::message(IDS_SIMULATIONCANCELLED, {}, m_Lookup)};

    auto showOutput = [this](COutputEntryList entries) {
        if (!m_Target.hasOutputPane())
            return;
        m_Target.postOutputClear();
        m_Target.postOutputEntries(std::move(entries));
        m_Target.postOutputRender();
    };

    if (display.noResults) {
        if (m_Target.hasMainWindow()) {
            if (m_Target.hasMapView())
                m_Target.postShowLinks(display.aggregationRequest, linkBounds{});
            showOutput(std::move(display.summary));
        }
        return kFinished;
    }
    showOutput(std::move(display.summary));
    if (!m_Target.hasMapView())
        return kFinished;
    m_Target.postShowLinks(display.aggregationRequest, std::nullopt);
    // Only where the warning can be read are the links withheld.
    if (display.highPacketCount && m_Target.hasOutputPane()) {
        // showOutput posts a clear ahead of its entries, so the warning follows a fresh clear
        // instead of being appended to the summary.
        showOutput(std::move(display.repetitionWarning));
        return kHighPacketCount;
    }
    m_Target.postShowLinks(display.linkRequest, display.bounds);
    return kFinished;
}
