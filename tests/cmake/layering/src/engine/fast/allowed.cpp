#include "engine/routing.h"
#include "strings/stringids.h"
