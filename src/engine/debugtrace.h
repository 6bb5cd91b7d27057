#pragma once
#include <functional>
#include <string>

#include <armadillo>

// Diagnostic traces of the engine (labelled matrices, the minimal cut, combination-count errors).
// They never reach the planner; a debugging front end or a test installs a sink to read them.
using DebugTraceSink = std::function<void(const std::string&)>;

// Installs the sink (an empty function switches tracing off) and returns the previous one.
DebugTraceSink setDebugTraceSink(DebugTraceSink sink);
bool debugTraceEnabled();
void debugTrace(const std::string& text);
// The matrix printed under its label; nothing is formatted while no sink is installed.
void debugTraceMatrix(const std::string& label, const arma::mat& matrix);
