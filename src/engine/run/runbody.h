#pragma once
#include <optional>
#include <vector>

#include <armadillo>

#include "engine/channelparameters.h"
#include "engine/driver.h"

class CNetwork;
class CRunNotifier;
class CRunSession;
class CSimulationEngine;

// One simulation run from a network to the ranked, delivered results: the body of the simulation
// thread. It runs on whatever thread calls Run, reaches the user interface only through the
// notifier and keeps its state (running, cancel, the warning's answer) in the session it is handed.
// The results stay readable after Run for the step that draws the best one.
class CSimulationRun {
public:
    CSimulationRun(CNetwork* network, CRunNotifier& notifier, const CSimulationEngine& engine,
                   CRunSession& session)
        : m_pNetwork(network), m_Notifier(notifier), m_Engine(engine), m_Session(session)
    {
    }

    // The channel model of the run, such as a calibration; the nominal model of the network's band
    // when none is set.
    void setChannel(const ChannelParameters& channel) { m_Channel = channel; }
    const std::optional<ChannelParameters>& channel() const { return m_Channel; }

    // Checks, asks for an aggregation node when none is marked, simulates, ranks and delivers.
    // Every path releases the run lock and clears the session's flags. Returns 0.
    int Run();

    // The ranked results table; empty unless the run delivered results.
    const ResultsTable& results() const { return m_Outcome.table; }
    const arma::mat& rankVector() const { return m_RankVector; }
    // Everything the run computed, rows in ranked order, with the minimal cut.
    const SimulationOutcome& outcome() const { return m_Outcome; }
    bool delivered() const { return m_bDelivered; }
    // The planner cancelled the run: it ended without results, and without an error to show.
    bool cancelled() const { return m_bCancelled; }

private:
    void simulate();
    void dropOutcome();

    CNetwork* m_pNetwork;
    CRunNotifier& m_Notifier;
    const CSimulationEngine& m_Engine;
    CRunSession& m_Session;
    std::optional<ChannelParameters> m_Channel;
    SimulationOutcome m_Outcome;
    arma::mat m_RankVector;
    bool m_bDelivered = false;
    bool m_bCancelled = false;
    bool m_bBackToPlanning = false;
};
