/*
 * Reads what a command sets against a network (DI-file, results file, calibration) and hands it
 * back only once it has been matched to that network. Input found not to fit is refused with a
 * CliFailure carrying ExitBadInput, while errors of the file readers themselves mostly pass
 * through as they are. readNetworkReports builds on readNetworkDIFile, so the text of another
 * network is refused before it is measured. Nothing is kept between calls.
 */
#include "cli/planinput.h"

#include <ostream>
#include <stdexcept>

#include "analysis/calibrationfile.h"
#include "analysis/difile.h"
#include "cli/clicommand.h"
#include "cli/projectinput.h"
#include "engine/simulationinputs.h"
#include "model/codepage.h"
#include "model/fieldchecks.h"
#include "model/network.h"
#include "model/safefile.h"
#include "model/visibletext.h"
#include "results/resultsnetwork.h"

void requirePlannableNetwork(const std::string& project, const CNetwork& network, const std::string& purpose)
{
    const std::string name = project + ": network \"" + visibleModelText(network.name()) + "\"";
    // The order of the checks decides which message a network with several faults gets: empty
    // slots first, then implausible values, then the node count.
    if (simulationObstacle(network) == SimulationObstacle::EmptyNodeSlots)
        throw CliFailure(ExitBadInput,
                         name + " has empty node slots; " + purpose + " needs a node in every slot");
    refuseImplausibleValues(project, network);
    if (network.nodeCount() < 2)
        throw CliFailure(ExitBadInput, name + " has fewer than two nodes; " + purpose + " needs two or more");
}

std::string readNetworkDIFile(const std::string& diFile, const CNetwork& network)
{
    std::string text = ReadDIFile(diFile);
    if (const std::optional<DIMismatch> mismatch = findDIMismatch(text, network)) {
        useProgramTexts();
        throw CliFailure(ExitBadInput, diMismatchMessage(diFile, network, *mismatch));
    }
    return text;
}

DIMeasurements readNetworkReports(const std::string& diFile, const CNetwork& network, std::ostream& err)
{
    DIMeasurements di = measureDI(readNetworkDIFile(diFile, network), network);
    // Unknown serial numbers are no failure: one message lists them all, and the measurements are
    // still returned.
    if (!di.unknownSerials.empty()) {
        std::vector<std::string> missing;
        for (std::int32_t serial : di.unknownSerials)
            missing.push_back("ID=" + formatSerialNumber(serial));
        useProgramTexts();
        err << visibleText(missingSerialsMessage(missing)) << '\n';
    }
    return di;
}

LoadedResults readNetworkResults(const std::string& path, const CNetwork& network, std::optional<int> row)
{
    LoadedResults results = loadResultsFile(path);
    // Compared before the row is looked at, so that results of another network are reported as
    // such and not as a row out of range.
    if (const std::optional<std::string> difference = resultsNetworkDifference(*results.network, network))
        throw CliFailure(ExitBadInput, path + " holds the results of another network: " + *difference);
    const arma::uword rows = results.table.rowCount();
    // Rows count from 1, so of 5 rows number 5 passes and 6 is refused. The cast turns a negative
    // number into a huge unsigned one, which is refused as well.
    if (row && static_cast<arma::uword>(*row) > rows)
        throw CliFailure(ExitBadInput, path + " holds results 1 to " + std::to_string(rows) + ", not "
                                           + std::to_string(*row));
    return results;
}

std::optional<ChannelParameters> readCalibrationOption(const std::optional<std::string>& option,
                                                       const std::string& project, const CNetwork& network)
{
    // An empty optional never equals a text, so a missing option goes on to the project's own
    // calibration. A calibration file called just "nominal" can only be reached by a path such as
    // ./nominal.
    if (option == "nominal")
        return std::nullopt;
    if (!option) {
        // A project read from standard input has nothing beside it.
        if (project == "-")
            return std::nullopt;
        try {
            return readProjectCalibration(project, network.frequencyBand());
        } catch (const FileError&) {
            // Caught ahead of std::runtime_error so that a FileError leaves unchanged instead of
            // being reworded as a CliFailure below.
            throw;
        } catch (const std::runtime_error& e) {
            throw CliFailure(ExitBadInput, calibrationPathOf(project) + ": " + e.what());
        }
    }
    // Read outside the try block, so that errors in reading the file keep their own type and text;
    // only a failure to fit the band gets the file name put in front.
    const CalibrationFile file = readCalibrationFile(*option);
    try {
        return calibrationForBand(file, network.frequencyBand());
    } catch (const std::runtime_error& e) {
        throw CliFailure(ExitBadInput, *option + ": " + e.what());
    }
}
