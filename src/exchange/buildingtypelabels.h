#pragma once
#include "exchange/nodeimport.h"

class CXMLDBase;

// The labels of the five building types in every language of the string database, so that a
// table may name a type as a German, English or French user sees it in the node list.
BuildingTypeLabels buildingTypeLabels(const CXMLDBase& database);
