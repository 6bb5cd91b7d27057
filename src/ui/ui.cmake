# Build-time tool that draws the program's pictures and writes the help documents as PDF.
add_executable(velora-docgen ${CMAKE_CURRENT_SOURCE_DIR}/docgen/main.cpp
                             ${CMAKE_CURRENT_SOURCE_DIR}/docgen/artwork.cpp)
target_link_libraries(velora-docgen PRIVATE Qt6::Gui Qt6::Svg)
# The application icon's source, from which the tool draws the icon into the other pictures.
qt_add_resources(velora-docgen "velora_desktop_icon" PREFIX "/desktop"
  BASE ${PROJECT_SOURCE_DIR}/resources/desktop/icons FILES ${PROJECT_SOURCE_DIR}/resources/desktop/icons/velora-studio.svg)
velora_warnings(velora-docgen)

set(VELORA_ART_DIR ${CMAKE_CURRENT_BINARY_DIR}/artwork)
set(VELORA_ART_FILES velora-studio.png about.png logo.png page_de_1.png page_de_2.png page_de_3.png
                     page_en_1.png page_en_2.png page_en_3.png)
list(TRANSFORM VELORA_ART_FILES PREPEND ${VELORA_ART_DIR}/ OUTPUT_VARIABLE VELORA_ART_PATHS)
add_custom_command(OUTPUT ${VELORA_ART_PATHS}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:velora-docgen> artwork ${VELORA_ART_DIR}
  DEPENDS velora-docgen COMMENT "Drawing the program's pictures" VERBATIM)
set_source_files_properties(${VELORA_ART_PATHS} PROPERTIES GENERATED TRUE)
qt_add_resources(velora_ui "velora_guide" PREFIX "/guide" BASE ${VELORA_ART_DIR}
  FILES ${VELORA_ART_DIR}/logo.png ${VELORA_ART_DIR}/page_de_1.png ${VELORA_ART_DIR}/page_de_2.png
        ${VELORA_ART_DIR}/page_de_3.png ${VELORA_ART_DIR}/page_en_1.png ${VELORA_ART_DIR}/page_en_2.png
        ${VELORA_ART_DIR}/page_en_3.png)
qt_add_resources(velora_ui "velora_icons" PREFIX "/icons" BASE ${VELORA_ART_DIR}
  FILES ${VELORA_ART_DIR}/velora-studio.png ${VELORA_ART_DIR}/about.png)

# The help and licence documents, next to the program's data (build tree and installation alike).
set(VELORA_DATA_DIR ${CMAKE_BINARY_DIR}/share/velora-studio)
set(VELORA_DOCS ${PROJECT_SOURCE_DIR}/resources/docs)
set(VELORA_PDFS)
foreach(doc IN ITEMS "SB_Velora-Studio_EN002.pdf|userguide_en.html"
                     "SB_Velora-Studio_DE002.pdf|userguide_de.html"
                     "Licence-de-en-fr.pdf|licence_de.html|licence_en.html|licence_fr.html|thirdparty.html")
  string(REPLACE "|" ";" parts "${doc}")
  list(POP_FRONT parts pdf)
  list(TRANSFORM parts PREPEND ${VELORA_DOCS}/)
  add_custom_command(OUTPUT ${VELORA_DATA_DIR}/${pdf}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VELORA_DATA_DIR}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:velora-docgen> pdf ${VELORA_DATA_DIR}/${pdf} ${parts}
    DEPENDS velora-docgen ${parts} COMMENT "Writing ${pdf}" VERBATIM)
  list(APPEND VELORA_PDFS ${VELORA_DATA_DIR}/${pdf})
endforeach()
add_custom_target(velora_help_documents ALL DEPENDS ${VELORA_PDFS})
install(FILES ${VELORA_PDFS} DESTINATION share/velora-studio)

# The status bar reads the lock keys from the X server where there is one.
find_package(X11)
if(X11_FOUND AND X11_Xkb_FOUND)
  target_compile_definitions(velora_ui PRIVATE VELORA_HAVE_X11)
  target_include_directories(velora_ui PRIVATE ${X11_INCLUDE_DIR})
  target_link_libraries(velora_ui PUBLIC ${X11_LIBRARIES})
endif()
