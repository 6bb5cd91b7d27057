# velora_report: the planning report and the help documents as paginated PDF, drawn with Qt Gui
# alone, so that the command-line tool writes them without a display.
set(VELORA_REPORT_DIR ${CMAKE_CURRENT_LIST_DIR})
add_library(velora_report STATIC ${VELORA_REPORT_DIR}/filesave.cpp ${VELORA_REPORT_DIR}/headlessgui.cpp
                                 ${VELORA_REPORT_DIR}/maplabels.cpp ${VELORA_REPORT_DIR}/pdfbook.cpp
                                 ${VELORA_REPORT_DIR}/pdfdocumentinfo.cpp
                                 ${VELORA_REPORT_DIR}/planningreportwriter.cpp ${VELORA_REPORT_DIR}/reportfile.cpp
                                 ${VELORA_REPORT_DIR}/reporthtml.cpp ${VELORA_REPORT_DIR}/reportmap.cpp
                                 ${VELORA_REPORT_DIR}/reporttext.cpp)
target_link_libraries(velora_report PUBLIC velora_core velora_tiles Qt6::Gui)
velora_warnings(velora_report)
