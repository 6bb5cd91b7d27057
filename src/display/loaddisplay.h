#pragma once
#include <string>
#include <vector>

#include "display/outputentry.h"

struct NodeLoad;

// What a node's load means to the planner: whether its battery lasts the profile's target, and
// whether it breaks the duty-cycle limit, which no battery life makes good.
enum class LoadClass { Lasting, Short, VeryShort, OverDutyCycle };
inline constexpr LoadClass kLoadClasses[] = {LoadClass::Lasting, LoadClass::Short, LoadClass::VeryShort,
                                             LoadClass::OverDutyCycle};

// Lasting: the target or more; short: at least half of it; very short: less.
LoadClass loadClass(const NodeLoad& load, double targetYears);
// The ring's colour of a class: green, yellow, orange, red.
const char* loadClassColour(LoadClass loadClass);
// The legend line of a class in the language of `lookup`.
std::string loadClassText(LoadClass loadClass, double targetYears, double dutyCycleLimit,
                          const TextLookup& lookup);

// A share of time as the planner reads it, "0.42 %".
std::string percentText(double share);
// A battery life in years to a tenth, "2.4".
std::string batteryYearsText(double years);

// The output pane's account of a result's load: the `shown` most loaded nodes with the packets
// they send an hour, then the nodes over the duty-cycle limit (or that there are none).
COutputEntryList loadLines(const std::vector<NodeLoad>& loads, int resultNumber, double dutyCycleLimit,
                           std::size_t shown, const TextLookup& lookup);
