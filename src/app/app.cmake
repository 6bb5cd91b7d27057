# velora-studio: the program, a thin start-up around velora_ui.
add_executable(velora-studio ${CMAKE_CURRENT_SOURCE_DIR}/app/main.cpp)
target_link_libraries(velora-studio PRIVATE velora_ui)
velora_warnings(velora-studio)
velora_check_listed(TARGETS velora-studio FOLDERS app)
velora_man_page(velora-studio "plan multi-hop radio networks on a map")

# Installation: the program and the command-line tool, the help documents (installed with the
# documents' rule), the sample project, and the desktop integration (launcher, metainfo, file types,
# icons, copyright file).
install(TARGETS velora-studio RUNTIME DESTINATION bin)
install(FILES ${PROJECT_SOURCE_DIR}/examples/town.rfp ${PROJECT_SOURCE_DIR}/examples/town_DAG.csv
        DESTINATION share/velora-studio/examples)
include(${PROJECT_SOURCE_DIR}/resources/desktop/desktop.cmake)
