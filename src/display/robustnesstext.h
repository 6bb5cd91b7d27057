#pragma once
#include <armadillo>
#include <functional>
#include <string>
#include <vector>

#include "display/outputentry.h"
#include "engine/robustness.h"

class CNetwork;

// The planner's account of a layout's robustness, one entry per line: the minimal cut found with
// its links by name, what robust means (at least robustDegree good links across any cut) and
// whether the layout is, and the weak nodes by name. In a robust layout the nodes with no more
// good links than the cut are named as such, never as weak. The warning pane, the output pane, the
// report and the command-line tool all say it in these words; `nodeName` gives a node's name in
// UTF-8.
COutputEntryList robustnessLines(const RobustnessVerdict& verdict,
                                 const std::function<std::string(arma::uword)>& nodeName,
                                 const TextLookup& lookup);
// The same with the names of the network's nodes; a node it does not hold is named by its index.
COutputEntryList robustnessLines(const RobustnessVerdict& verdict, const CNetwork* network,
                                 const TextLookup& lookup);
