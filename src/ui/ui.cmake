# The program's pictures, drawn at build time.
include(${PROJECT_SOURCE_DIR}/src/docgen/artwork.cmake)
qt_add_resources(velora_ui "velora_guide" PREFIX "/guide" BASE ${VELORA_ART_DIR}
  FILES ${VELORA_ART_DIR}/logo.png ${VELORA_ART_DIR}/page_de_1.png ${VELORA_ART_DIR}/page_de_2.png
        ${VELORA_ART_DIR}/page_de_3.png ${VELORA_ART_DIR}/page_en_1.png ${VELORA_ART_DIR}/page_en_2.png
        ${VELORA_ART_DIR}/page_en_3.png)
qt_add_resources(velora_ui "velora_icons" PREFIX "/icons" BASE ${VELORA_ART_DIR}
  FILES ${VELORA_ART_DIR}/velora-studio.png ${VELORA_ART_DIR}/about.png)

# The user guide's screenshots and the help documents.
include(${PROJECT_SOURCE_DIR}/src/docgen/documents.cmake)

# The status bar reads the lock keys from the X server where there is one.
find_package(X11)
if(X11_FOUND AND X11_Xkb_FOUND)
  target_compile_definitions(velora_ui PRIVATE VELORA_HAVE_X11)
  target_include_directories(velora_ui PRIVATE ${X11_INCLUDE_DIR})
  target_link_libraries(velora_ui PUBLIC ${X11_LIBRARIES})
endif()
