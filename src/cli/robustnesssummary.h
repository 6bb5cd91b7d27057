#pragma once
#include <string>

class CNetwork;
struct RobustnessVerdict;

// The robustness verdict for the terminal, in the words of the window and the report: one line each
// for the minimal cut found, what robust means and the weak nodes, every line ending in a line feed.
std::string robustnessSummary(const RobustnessVerdict& verdict, const CNetwork& network);
