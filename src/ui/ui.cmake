# velora_ui: the main window and its panes, one folder per pane.
# The folders from the bottom up: a folder's sources include headers of their own folder and of the
# folders before it only, which the ui_includes_point_down test checks. What every pane shares sits
# at the bottom, the main window with the application object on top; a pane reaches the window
# through the small interfaces of the folders below it.
set(VELORA_UI_LAYERS app widgets editing metadata configuration analysis simulation guide frame)
set(VELORA_UI_SOURCES)
function(velora_ui_folder folder)
  list(TRANSFORM ARGN PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ui/${folder}/)
  set(VELORA_UI_SOURCES ${VELORA_UI_SOURCES} ${ARGN} PARENT_SCOPE)
endfunction()
# What the whole window shares: the settings, the log, the texts and the main window's place.
velora_ui_folder(app applog.cpp appsettings.cpp commandstates.h modeltext.h uifonts.cpp uitext.cpp windowplacement.cpp)
# The application object and the main window: menus, file commands, navigation pane, tab views,
# status bar, and the dialogs the application shows itself.
velora_ui_folder(frame aboutbox.cpp filecommands.cpp framemapshell.cpp gisexchange.cpp helpdocument.cpp keystate.cpp
                 lookdialog.cpp mainframe.cpp mainframemenus.cpp mainframepanes.cpp mainframerules.cpp
                 mappaneanimation.cpp navigationpane.cpp offlinemapcommands.cpp planningoverlays.cpp reportexport.cpp
                 shownmaplinks.cpp tabview.cpp veloraapp.cpp viewsplitter.cpp)
# The network configuration pane.
velora_ui_folder(configuration networksbar.cpp networksbaredits.cpp networkstree.cpp)
# The edit steps and their history.
velora_ui_folder(editing deletenetworkstep.cpp deletenodesstep.cpp edithistory.cpp edittarget.cpp importnodesstep.cpp
                 metadatastep.cpp movenodestep.cpp nodevaluestep.cpp placenodestep.cpp renamenetworkstep.cpp
                 renamenodestep.cpp repairstep.cpp)
# The simulation pane, the run it starts and the robustness warning.
velora_ui_folder(simulation batteryprofiledialog.cpp chooseaggnode.cpp loadcontroller.cpp planningmaprequests.h
                 qtrunnotifier.cpp repaircontroller.cpp repairkindsdialog.cpp runcontroller.cpp runwindow.h simulationbar.cpp warningbar.cpp
                 warningtitle.cpp)
# The network analysis pane and its map side.
velora_ui_folder(analysis analysismap.h analysismapviews.cpp resultsbar.cpp)
# The metadata views and their export.
velora_ui_folder(metadata gridview.cpp metadataexportaction.cpp metadataview.cpp)
# The quick start guide.
velora_ui_folder(guide guidecontroller.cpp splashscreen.cpp)
# Controls and dialogs shared by the panes, the output pane among them.
velora_ui_folder(widgets accessiblename.cpp balloontip.cpp documentfollower.cpp editcontextmenu.cpp filedialog.cpp
                 panetooltip.cpp previewpane.cpp prompts.cpp resultslist.cpp
                 rowdelegate.cpp tristatecheckbox.h)

add_library(velora_ui STATIC ${VELORA_UI_SOURCES})
velora_check_listed(TARGETS velora_ui FOLDERS ui)
target_link_libraries(velora_ui PUBLIC velora_core velora_map velora_report Qt6::Widgets Qt6::PrintSupport)
velora_warnings(velora_ui)

# The program's pictures, drawn at build time.
include(${PROJECT_SOURCE_DIR}/src/docgen/artwork.cmake)
qt_add_resources(velora_ui "velora_guide" PREFIX "/guide" BASE ${VELORA_ART_DIR}
  FILES ${VELORA_ART_DIR}/logo.png ${VELORA_ART_DIR}/page_de_1.png ${VELORA_ART_DIR}/page_de_2.png
        ${VELORA_ART_DIR}/page_de_3.png ${VELORA_ART_DIR}/page_en_1.png ${VELORA_ART_DIR}/page_en_2.png
        ${VELORA_ART_DIR}/page_en_3.png ${VELORA_ART_DIR}/page_fr_1.png ${VELORA_ART_DIR}/page_fr_2.png
        ${VELORA_ART_DIR}/page_fr_3.png)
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
