# velora_tiles: the base map's tiles as the map page and the report share them: the tile service's
# settings, the bounded disk cache the map fills as the planner views an area, MBTiles offline maps
# (read with SQLite) and the coarser-level fill for missing tiles. Qt Gui alone, no network, so the
# command-line tool's report reads them too.
set(VELORA_TILES_DIR ${CMAKE_CURRENT_LIST_DIR})
add_library(velora_tiles STATIC ${VELORA_TILES_DIR}/basetiles.cpp ${VELORA_TILES_DIR}/httpcaching.cpp
                                ${VELORA_TILES_DIR}/mbtiles.cpp ${VELORA_TILES_DIR}/tilecache.cpp
                                ${VELORA_TILES_DIR}/tilesourcesettings.cpp)
find_package(SQLite3 REQUIRED)
target_link_libraries(velora_tiles PUBLIC velora_core Qt6::Gui PRIVATE SQLite::SQLite3)
velora_warnings(velora_tiles)
velora_check_listed(TARGETS velora_tiles FOLDERS tiles)
