#pragma once
#include <string_view>

#include "exchange/csvtext.h"

// A GeoJSON point layer (RFC 7946: WGS 84, longitude before latitude) as a node table: a header of
// "latitude", "longitude", "name" and the properties in the order they first occur, then one
// record per feature with its position and properties as text. Records are numbered by feature
// (from 1), the header is record 0. Every problem is reported, never thrown: text that is not
// JSON, other geometries than points, coordinate systems other than WGS 84 longitude/latitude.
CsvTable readGeoJsonPoints(std::string_view utf8);

// How the refusal of a layer in another coordinate system begins.
inline constexpr std::string_view kOtherCoordinateSystem = "coordinates in ";

// Whether text (UTF-8) looks like JSON rather than a table: its first visible character is "{".
bool looksLikeJson(std::string_view utf8);
