#pragma once
#include <string>

// The label of a stored building type number in the current language (UTF-8), as the node form,
// the report and the command-line tool show it; the number itself for one no type has.
std::string buildingTypeLabelText(int type);
