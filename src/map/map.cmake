# velora_map: the map view host, its bridge to the page and the tile renderer.
set(VELORA_MAP_DIR ${CMAKE_CURRENT_SOURCE_DIR}/map)
add_library(velora_map STATIC
  ${VELORA_MAP_DIR}/areaprefetch.cpp ${VELORA_MAP_DIR}/baselayer.cpp ${VELORA_MAP_DIR}/connstatus.cpp ${VELORA_MAP_DIR}/mapedits.cpp ${VELORA_MAP_DIR}/mapexternal.cpp
  ${VELORA_MAP_DIR}/mapmarkercalls.h ${VELORA_MAP_DIR}/mapnodetree.h ${VELORA_MAP_DIR}/mappage.cpp
  ${VELORA_MAP_DIR}/mapsettings.cpp ${VELORA_MAP_DIR}/mapshell.h ${VELORA_MAP_DIR}/mapview.cpp
  ${VELORA_MAP_DIR}/mapviewmessages.cpp ${VELORA_MAP_DIR}/markerfollower.cpp ${VELORA_MAP_DIR}/markerlooks.cpp
  ${VELORA_MAP_DIR}/tilerenderer.cpp
  ${VELORA_MAP_DIR}/tileschemehandler.cpp)
target_link_libraries(velora_map PUBLIC velora_core velora_tiles Qt6::Core Qt6::Gui Qt6::Network Qt6::Widgets Qt6::WebEngineWidgets
                                        Qt6::WebChannel)
velora_warnings(velora_map)
velora_check_listed(TARGETS velora_map FOLDERS map)

# The map page and the browser libraries it uses, compiled into velora_map's resources under
# qrc:/map/. The libraries come from the system's JavaScript packages, so nothing of them is
# kept in the repository and the page loads nothing from the net but geocoding (its base tiles come
# through the host).
set(VELORA_MAP_PAGE_SRC ${PROJECT_SOURCE_DIR}/resources/map)
set(VELORA_MAP_PAGE_OUT ${CMAKE_CURRENT_BINARY_DIR}/generated/map)
set(VELORA_JAVASCRIPT_DIR /usr/share/javascript CACHE PATH "Folder of the system's JavaScript libraries")

set(velora_map_resources)
# Copies one file into the resource folder (again whenever the source changes).
function(velora_map_resource source target)
  configure_file(${source} ${VELORA_MAP_PAGE_OUT}/${target} COPYONLY)
  set(velora_map_resources ${velora_map_resources} ${VELORA_MAP_PAGE_OUT}/${target} PARENT_SCOPE)
endfunction()

foreach(file leaflet.js leaflet.css images/layers.png images/layers-2x.png images/marker-icon.png)
  velora_map_resource(${VELORA_JAVASCRIPT_DIR}/leaflet/${file} lib/leaflet/${file})
endforeach()
velora_map_resource(${VELORA_JAVASCRIPT_DIR}/jquery/jquery.min.js lib/jquery/jquery.min.js)
velora_map_resource(${VELORA_JAVASCRIPT_DIR}/jquery-ui/jquery-ui.min.js lib/jquery-ui/jquery-ui.min.js)
set(smoothness ${VELORA_JAVASCRIPT_DIR}/jquery-ui-themes/smoothness)
velora_map_resource(${smoothness}/jquery-ui.min.css lib/jquery-ui/smoothness/jquery-ui.min.css)
file(GLOB smoothness_images RELATIVE ${smoothness} ${smoothness}/images/*.png)
foreach(file IN LISTS smoothness_images)
  velora_map_resource(${smoothness}/${file} lib/jquery-ui/smoothness/${file})
endforeach()

file(GLOB page_files RELATIVE ${VELORA_MAP_PAGE_SRC} CONFIGURE_DEPENDS
     ${VELORA_MAP_PAGE_SRC}/*.js ${VELORA_MAP_PAGE_SRC}/*.css ${VELORA_MAP_PAGE_SRC}/icons/*.svg)
foreach(file IN LISTS page_files)
  velora_map_resource(${VELORA_MAP_PAGE_SRC}/${file} ${file})
endforeach()

# The string identifiers the page uses, with their numbers from the string table.
set(VELORA_STRING_TABLE ${PROJECT_SOURCE_DIR}/resources/strings/stringtable.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VELORA_STRING_TABLE})
file(STRINGS ${VELORA_STRING_TABLE} string_table REGEX "^[0-9]+\tIDS_")
set(MAP_STRING_IDS)
foreach(name PLACENODE PLACEMARKERTIP ADDRESSTIP ADDRESSLABEL PLACENOTFOUND GEOCODERUNAVAILABLE BUTTON_DELETE
             CLOSENOTICE MARKER_NODE MARKER_AGGREGATION MARKER_WEAK LEGEND_TITLE LEGEND_GOOD LEGEND_BAD
             LEGEND_UNUSED)
  set(number)
  foreach(line IN LISTS string_table)
    if(line MATCHES "^([0-9]+)\tIDS_${name}(\t|$)")
      set(number ${CMAKE_MATCH_1})
    endif()
  endforeach()
  if(NOT number)
    message(FATAL_ERROR "The string table has no number for IDS_${name}")
  endif()
  string(APPEND MAP_STRING_IDS "    ${name}: ${number},\n")
endforeach()
configure_file(${VELORA_MAP_PAGE_SRC}/stringids.js.in ${VELORA_MAP_PAGE_OUT}/stringids.js @ONLY)
list(APPEND velora_map_resources ${VELORA_MAP_PAGE_OUT}/stringids.js)

# One template, two pages: 206 German, 199 English (also for every other language).
set(MAP_LANG de)
set(MAP_DOCUMENT_MODE "IE=edge")
set(MAP_VIEWPORT "initial-scale=1.0, user-scalable=yes")
set(MAP_MIN_WIDTH_CSS "html, body { min-width: 500px; }")
set(MAP_TOGGLE_LABEL "Knotentyp umschalten")
set(MAP_DELETE_TITLE "Knoten L&ouml;schen")
set(MAP_DELETE_TEXT1 "Wollen Sie wirklich den Knoten")
set(MAP_DELETE_TEXT2 "l&ouml;schen?")
set(MAP_DELETE_YES "Ja!")
set(MAP_DELETE_NO "Nein")
set(MAP_PLACE_BUTTON "Knoten")
configure_file(${VELORA_MAP_PAGE_SRC}/map.html.in ${VELORA_MAP_PAGE_OUT}/206.html @ONLY)

set(MAP_LANG en)
set(MAP_DOCUMENT_MODE "IE=11")
set(MAP_VIEWPORT "initial-scale=1.0")
set(MAP_MIN_WIDTH_CSS "")
set(MAP_TOGGLE_LABEL "Toggle node type")
set(MAP_DELETE_TITLE "Delete Node")
set(MAP_DELETE_TEXT1 "Do you really want to delete")
set(MAP_DELETE_TEXT2 "node?")
set(MAP_DELETE_YES "Yes!")
set(MAP_DELETE_NO "No")
set(MAP_PLACE_BUTTON "Node")
configure_file(${VELORA_MAP_PAGE_SRC}/map.html.in ${VELORA_MAP_PAGE_OUT}/199.html @ONLY)
list(APPEND velora_map_resources ${VELORA_MAP_PAGE_OUT}/206.html ${VELORA_MAP_PAGE_OUT}/199.html)

qt_add_resources(velora_map velora_map_page PREFIX /map BASE ${VELORA_MAP_PAGE_OUT}
                 FILES ${velora_map_resources})
