#include <vector>

#include "common/drawlinks.h"
#include "model/network.h"
#include "version.h"
