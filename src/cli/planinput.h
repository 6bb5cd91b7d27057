#pragma once
#include <optional>
#include <string>

#include "analysis/dimeasurements.h"
#include "engine/channelparameters.h"
#include "results/resultsfile.h"

class CNetwork;

// What the commands that set a plan against a running network (compare, calibrate, simulate with a
// calibration) read besides the project.

// Refuses a network the channel model cannot be worked out for: one with empty node slots or fewer
// than two nodes (CliFailure, exit status 2, naming the project and `purpose`, "a simulation").
// Every command that simulates or judges a layout refuses such a network in these words.
void requirePlannableNetwork(const std::string& project, const CNetwork& network, const std::string& purpose);

// The text of a DI-file of the network. A file that holds no DI line, or no device of the network,
// is refused (CliFailure, exit status 2, naming the file and the first line that shows it).
std::string readNetworkDIFile(const std::string& diFile, const CNetwork& network);

// The DI-file matched to the network; unknown serial numbers are told on `err` as the analysis
// pane tells them.
DIMeasurements readNetworkReports(const std::string& diFile, const CNetwork& network, std::ostream& err);

// The results file of the network, whose rows reach the one --row names (counted from 1). Results of
// another network, or a row beyond them, are refused (CliFailure, exit status 2).
LoadedResults readNetworkResults(const std::string& path, const CNetwork& network, std::optional<int> row);

// The channel model of the network: the calibration file --calibration names, the nominal model
// for "nominal", and without the option the calibration kept beside the project, as the window
// takes it (nothing without one). A file that cannot be used, or was made for another band, is
// refused (CliFailure, exit status 2).
std::optional<ChannelParameters> readCalibrationOption(const std::optional<std::string>& option,
                                                       const std::string& project, const CNetwork& network);

// How --calibration is described by the commands that take it.
inline constexpr const char* kCalibrationHelp =
    "The channel model: a file of velora calibrate, or nominal (by default the calibration kept "
    "beside the project, PROJECT.calibration.json, as the window takes it)";
