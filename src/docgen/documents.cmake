# The user guide's pictures, taken of the real window by velora-screenshots (built on the window
# library), and the help documents that velora-docgen writes from resources/docs.
add_executable(velora-screenshots ${VELORA_DOCGEN_DIR}/screenshots.cpp)
target_link_libraries(velora-screenshots PRIVATE velora_ui)
velora_warnings(velora-screenshots)

set(VELORA_SHOT_NAMES planning offline node nodeform grid simulation results analysis warning guide)
set(VELORA_EXAMPLES ${PROJECT_SOURCE_DIR}/examples)
foreach(lang eng deu)
  list(TRANSFORM VELORA_SHOT_NAMES PREPEND ${VELORA_ART_DIR}/shot_${lang}_ OUTPUT_VARIABLE shots)
  list(TRANSFORM shots APPEND .png)
  add_custom_command(OUTPUT ${shots}
    COMMAND ${CMAKE_COMMAND} -E env ${VELORA_DOCS_ENV} $<TARGET_FILE:velora-screenshots> ${VELORA_ART_DIR} ${lang} ${VELORA_EXAMPLES}
    DEPENDS velora-screenshots ${VELORA_EXAMPLES}/town.rfp ${VELORA_EXAMPLES}/town_DAG.csv
    COMMENT "Taking the user guide's pictures (${lang})" VERBATIM)
  set(VELORA_SHOTS_${lang} ${shots})
endforeach()

# The help and licence documents, next to the program's data (build tree and installation alike).
set(VELORA_DATA_DIR ${CMAKE_BINARY_DIR}/share/velora-studio)
set(VELORA_DOCS ${PROJECT_SOURCE_DIR}/resources/docs)
set(VELORA_PDFS)
foreach(doc IN ITEMS "SB_Velora-Studio_EN002.pdf|eng|Page|userguide_en.html"
                     "SB_Velora-Studio_DE002.pdf|deu|Seite|userguide_de.html"
                     "Licence-de-en-fr.pdf|none|Page|licence_de.html|licence_en.html|licence_fr.html|thirdparty.html")
  string(REPLACE "|" ";" parts "${doc}")
  list(POP_FRONT parts pdf lang page)
  list(TRANSFORM parts PREPEND ${VELORA_DOCS}/)
  add_custom_command(OUTPUT ${VELORA_DATA_DIR}/${pdf}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VELORA_DATA_DIR}
    COMMAND ${CMAKE_COMMAND} -E env ${VELORA_DOCS_ENV} $<TARGET_FILE:velora-docgen> pdf ${VELORA_DATA_DIR}/${pdf}
            --images ${VELORA_ART_DIR} --velora $<TARGET_FILE:velora> --page-word ${page} ${parts}
    DEPENDS velora-docgen velora ${parts} ${VELORA_SHOTS_${lang}} ${VELORA_ART_PATHS}
    COMMENT "Writing ${pdf}" VERBATIM)
  list(APPEND VELORA_PDFS ${VELORA_DATA_DIR}/${pdf})
endforeach()
add_custom_target(velora_help_documents ALL DEPENDS ${VELORA_PDFS})
install(FILES ${VELORA_PDFS} DESTINATION share/velora-studio)
