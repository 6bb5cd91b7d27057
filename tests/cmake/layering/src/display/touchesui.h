#include "ui/mainframe.h"
