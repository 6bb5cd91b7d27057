#pragma once

class CIEView;
class QWidget;

// The File menu's base map commands: an offline map (MBTiles) instead of the tile service, and the
// area in view fetched into the tile cache in advance where the service allows it.
namespace offlinemap {

// Asks for an MBTiles file and shows it on both maps; a file that cannot be shown is a message.
void open(QWidget* parent);
void close();
bool isOpen();
// The tiles of the planning map's view from its zoom level down to a level the planner chooses,
// with progress and cancel.
void prepareArea(QWidget* parent, CIEView& planningMap);

} // namespace offlinemap
