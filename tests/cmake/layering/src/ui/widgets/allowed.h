#pragma once
#include "model/network.h"
#include "ui/app/uitext.h"
