# The desktop integration, built and installed with the program: the launcher, the AppStream
# metainfo, the file types with their icons, the program's icon at every size, and the copyright
# file of the installation. Included where the velora-docgen tool is defined.
set(VELORA_DESKTOP_DIR ${CMAKE_CURRENT_LIST_DIR})
set(VELORA_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(VELORA_HICOLOR_DIR ${CMAKE_BINARY_DIR}/share/icons/hicolor)

# Every icon is drawn once as SVG; the tool renders the PNG sizes from it.
set(velora_icon_pngs)
foreach(icon IN ITEMS "apps|velora-studio" "mimetypes|application-x-velora-project"
                      "mimetypes|application-x-velora-results")
  string(REPLACE "|" ";" parts "${icon}")
  list(GET parts 0 category)
  list(GET parts 1 name)
  set(svg ${VELORA_DESKTOP_DIR}/icons/${name}.svg)
  set(sizes_and_files)
  set(pngs)
  foreach(size IN LISTS VELORA_ICON_SIZES)
    set(png ${VELORA_HICOLOR_DIR}/${size}x${size}/${category}/${name}.png)
    list(APPEND sizes_and_files ${size} ${png})
    list(APPEND pngs ${png})
  endforeach()
  add_custom_command(OUTPUT ${pngs}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:velora-docgen> icon ${svg} ${sizes_and_files}
    DEPENDS velora-docgen ${svg} COMMENT "Rendering the icon ${name}" VERBATIM)
  list(APPEND velora_icon_pngs ${pngs})
  install(FILES ${svg} DESTINATION share/icons/hicolor/scalable/${category})
endforeach()
add_custom_target(velora_icons ALL DEPENDS ${velora_icon_pngs})
install(DIRECTORY ${VELORA_HICOLOR_DIR} DESTINATION share/icons)

# The metainfo's newest release must be this version ("1.02.0.0"): a new version needs its entry.
file(STRINGS ${VELORA_DESKTOP_DIR}/velora-studio.metainfo.xml releases REGEX "<release version=")
list(GET releases 0 newest_release)
string(REGEX REPLACE "^.*version=\"([^\"]*)\".*$" "\\1" newest_release "${newest_release}")
if(NOT newest_release STREQUAL VELORA_DISPLAY_VERSION)
  message(FATAL_ERROR "The newest release in velora-studio.metainfo.xml is ${newest_release}, the program "
                      "is ${VELORA_DISPLAY_VERSION}: add its release entry")
endif()

install(FILES ${VELORA_DESKTOP_DIR}/velora-studio.desktop DESTINATION share/applications)
install(FILES ${VELORA_DESKTOP_DIR}/velora-studio.metainfo.xml
        DESTINATION share/metainfo RENAME de.norvane.VeloraStudio.metainfo.xml)
install(FILES ${VELORA_DESKTOP_DIR}/velora-studio-mime.xml
        DESTINATION share/mime/packages RENAME velora-studio.xml)

# The copyright file: the program's licence terms and the notices of the web libraries it carries,
# taken from the copyright files of the system's packages those libraries come from.
set(VELORA_SYSTEM_DOC_DIR /usr/share/doc CACHE PATH "Folder of the system packages' copyright files")
set(velora_notices)
set(velora_notice_files)
foreach(library IN ITEMS "Leaflet=libjs-leaflet" "jQuery=libjs-jquery" "jQuery UI=libjs-jquery-ui"
                         "jQuery UI theme Smoothness=libjs-jquery-ui-theme-smoothness")
  string(REGEX REPLACE "^.*=" "" package "${library}")
  list(APPEND velora_notices "${library}=${VELORA_SYSTEM_DOC_DIR}/${package}/copyright")
  list(APPEND velora_notice_files ${VELORA_SYSTEM_DOC_DIR}/${package}/copyright)
endforeach()
set(velora_licences ${PROJECT_SOURCE_DIR}/resources/docs/licence_en.html
                    ${PROJECT_SOURCE_DIR}/resources/docs/licence_de.html
                    ${PROJECT_SOURCE_DIR}/resources/docs/licence_fr.html)
set(VELORA_COPYRIGHT ${CMAKE_BINARY_DIR}/share/doc/velora-studio/copyright)
string(REPLACE ";" "|" notices_arg "${velora_notices}")
string(REPLACE ";" "|" licences_arg "${velora_licences}")
add_custom_command(OUTPUT ${VELORA_COPYRIGHT}
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${VELORA_COPYRIGHT} -DHEADER=${VELORA_DESKTOP_DIR}/copyright-header.txt
          -DLICENCES=${licences_arg} -DNOTICES=${notices_arg} -P ${PROJECT_SOURCE_DIR}/cmake/VeloraCopyright.cmake
  DEPENDS ${VELORA_DESKTOP_DIR}/copyright-header.txt ${velora_licences} ${velora_notice_files}
          ${PROJECT_SOURCE_DIR}/cmake/VeloraCopyright.cmake
  COMMENT "Writing the copyright file" VERBATIM)
add_custom_target(velora_copyright ALL DEPENDS ${VELORA_COPYRIGHT})
install(FILES ${VELORA_COPYRIGHT} DESTINATION share/doc/velora-studio)
install(FILES ${VELORA_COPYRIGHT} DESTINATION share/doc/velora COMPONENT cli)
