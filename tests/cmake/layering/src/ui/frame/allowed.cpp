#include "ui/frame/allowed.h"
#include "ui/simulation/simulationbar.h"
#include "ui/widgets/upward.h"
