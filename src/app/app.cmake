# Installation: the program and the command-line tool, the help documents (installed with the
# documents' rule), the sample project, and the desktop integration (launcher, file types, icon).
install(TARGETS velora-studio velora RUNTIME DESTINATION bin)
install(FILES ${PROJECT_SOURCE_DIR}/examples/town.rfp ${PROJECT_SOURCE_DIR}/examples/town_DAG.csv
        DESTINATION share/velora-studio/examples)
install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/velora-studio.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/velora-studio-mime.xml
        DESTINATION share/mime/packages RENAME velora-studio.xml)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/artwork/velora-studio.png
        DESTINATION share/icons/hicolor/256x256/apps)
