#pragma once
#include <stdexcept>

// The error that ends a run because the planner cancelled it. The run ends silently, so its text is
// never shown.
class RunCancelled : public std::runtime_error {
public:
    RunCancelled() : std::runtime_error("user cancel") {}
};
