#include "display/resultdisplay.h"
