#pragma once
#include "ui/app/uitext.h"
#include "ui/frame/mainframe.h"
#include "ui/nowhere/pane.h"
#include "ui/widgets/allowed.h"
