/*
 * Carries one run from the network to delivered results and turns each way it can end into
 * notifier calls. Run sets up the scopes and handles errors, while simulate builds the inputs,
 * settles the aggregation nodes, runs the engine and ranks the table. The outcome is stored only
 * after delivery, so a cancelled or failed run leaves it empty.
 */
#include "engine/run/runbody.h"

#include <exception>

#include "engine/debugtrace.h"
#include "engine/run/runcancelled.h"
#include "engine/run/runcontext.h"
#include "engine/run/runnotifier.h"
#include "engine/run/runsession.h"
#include "engine/simulationinputs.h"
#include "model/network.h"
#include "strings/localizedstring.h"

int CSimulationRun::Run()
{
    {
        const CRunFlagScope running(m_Session);
        {
            // The turn covers the simulation and its error handling but ends before runEnded is
            // told, while the running scope still holds.
            const CRunTurn turn;
            m_Notifier.runStarted();
            if (!m_pNetwork || m_pNetwork->nodeCount() == 0) {
                m_Notifier.runFailed(LoadLocalizedString(IDS_NONODES));
            } else {
                try {
                    simulate();
                } catch (const RunCancelled&) {
                    dropOutcome();
                    m_bCancelled = true;
                } catch (const std::exception& e) {
                    dropOutcome();
                    // A cancelled run ends silently, whatever the error that stopped it.
                    m_bCancelled = m_Session.cancelSimulationRequested();
                    if (!m_bCancelled)
                        m_Notifier.runFailed(e.what());
                }
            }
        }
        m_Notifier.runEnded();
    }
    // Told last, after both scopes have ended, so the notifier can leave the run behind.
    if (m_bBackToPlanning)
        m_Notifier.backToPlanning();
    return 0;
}

void CSimulationRun::simulate()
{
    SimulationInputs inputs =
        m_Channel ? buildSimulationInputs(*m_pNetwork, *m_Channel) : buildSimulationInputs(*m_pNetwork);
    debugTraceMatrix("nodePositions", inputs.nodePositions);
    debugTraceMatrix("nodeAttenuations", inputs.nodeAttenuations);

    if (inputs.aggregationIndices.is_empty()) {
        switch (m_Notifier.askForAggregationNode()) {
        case AggNodeChoice::Ok:
            // The planner's choice stays in the network after the run.
            m_pNetwork->node(0)->setAggregation(true);
            break;
        case AggNodeChoice::Cancel:
            m_bBackToPlanning = true;
            return;
        case AggNodeChoice::None:
            break;
        }
    }
    // Read again because the answer may just have marked node 0. After None the list can still be
    // empty, and the run goes on with it.
    inputs.aggregationIndices = aggregationNodeIndices(*m_pNetwork);

    // A cancel asked for before this point (say while the question was open) belongs to no run.
    m_Session.discardCancelRequest();
    CRunContext context(m_Notifier, m_Session);
    SimulationOutcome outcome = RunSimulation(inputs, m_Engine, context);

    std::vector<arma::uword> order;
    arma::mat rankVector = rankResults(outcome.table, &order);
    std::vector<std::vector<arma::uword>> unreachable;
    unreachable.reserve(order.size());
    // Ranking reorders the rows of the table, and `order` gives the former row of each new one.
    // The unreachable lists must follow: with order 2, 0, 1 the first list is the one that
    // belonged to row 2.
    for (arma::uword row : order)
        unreachable.push_back(std::move(outcome.unreachable[row]));
    outcome.unreachable = std::move(unreachable);

    m_Notifier.deliverResults(outcome.table, rankVector, outcome.minimalCut);
    // Moved only now, as deliverResults still reads the local values. If it throws, m_bDelivered
    // stays false.
    m_Outcome = std::move(outcome);
    m_RankVector = std::move(rankVector);
    m_bDelivered = true;
}

void CSimulationRun::dropOutcome()
{
    m_Outcome = {};
    m_RankVector.reset();
}
