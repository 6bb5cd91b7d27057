#pragma once
#include "common/drawlinks.h"

class CNetwork;

// Bounds over the nodes of a network (empty entries skipped); all zero for no network.
linkBounds computeLinkBounds(const CNetwork* network);
