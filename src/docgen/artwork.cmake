# The documentation's build-time tool velora-docgen, and the program's pictures it draws, which the
# window library carries.
set(VELORA_DOCGEN_DIR ${CMAKE_CURRENT_SOURCE_DIR}/docgen)
set(VELORA_ART_DIR ${CMAKE_CURRENT_BINARY_DIR}/artwork)
set(VELORA_MARKER_DIR ${PROJECT_SOURCE_DIR}/resources/map/icons)
set(VELORA_DOCS_ENV QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8)

add_executable(velora-docgen ${VELORA_DOCGEN_DIR}/main.cpp ${VELORA_DOCGEN_DIR}/artwork.cpp
                             ${VELORA_DOCGEN_DIR}/helpchapter.cpp)
target_link_libraries(velora-docgen PRIVATE velora_report Qt6::Gui Qt6::Svg)
# The application icon's source, from which the tool draws the icon into the other pictures.
qt_add_resources(velora-docgen "velora_desktop_icon" PREFIX "/desktop"
  BASE ${PROJECT_SOURCE_DIR}/resources/desktop/icons FILES ${PROJECT_SOURCE_DIR}/resources/desktop/icons/velora-studio.svg)
velora_warnings(velora-docgen)

set(VELORA_ART_FILES velora-studio.png about.png logo.png page_de_1.png page_de_2.png page_de_3.png
                     page_en_1.png page_en_2.png page_en_3.png page_fr_1.png page_fr_2.png page_fr_3.png
                     marker-grey.png marker-blue.png
                     marker-grey-hazard.png marker-blue-hazard.png)
list(TRANSFORM VELORA_ART_FILES PREPEND ${VELORA_ART_DIR}/ OUTPUT_VARIABLE VELORA_ART_PATHS)
file(GLOB VELORA_MARKER_ICONS CONFIGURE_DEPENDS ${VELORA_MARKER_DIR}/marker-*.svg)
add_custom_command(OUTPUT ${VELORA_ART_PATHS}
  COMMAND ${CMAKE_COMMAND} -E env ${VELORA_DOCS_ENV} $<TARGET_FILE:velora-docgen> artwork ${VELORA_ART_DIR} ${VELORA_MARKER_DIR}
  DEPENDS velora-docgen ${VELORA_MARKER_ICONS} COMMENT "Drawing the program's pictures" VERBATIM)
set_source_files_properties(${VELORA_ART_PATHS} PROPERTIES GENERATED TRUE)
