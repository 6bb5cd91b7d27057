# Writes the copyright file of the installation: the header, the licence terms as plain text (from
# their HTML sources) and the copyright files of the packages whose web libraries the program carries.
#   cmake -DOUTPUT=copyright -DHEADER=header.txt -DLICENCES=a.html|b.html
#         -DNOTICES=Name=package=copyright-file|... -P VeloraCopyright.cmake
file(READ ${HEADER} text)

string(REPLACE "|" ";" licences "${LICENCES}")
foreach(html IN LISTS licences)
  file(READ ${html} terms)
  string(REGEX REPLACE "<li>" "* " terms "${terms}")
  string(REGEX REPLACE "</h1>" "\n" terms "${terms}")
  string(REGEX REPLACE "<[^>]*>" "" terms "${terms}")
  string(REPLACE "&lt;" "<" terms "${terms}")
  string(REPLACE "&gt;" ">" terms "${terms}")
  string(REPLACE "&amp;" "&" terms "${terms}")
  string(STRIP "${terms}" terms)
  string(APPEND text "\n\n${terms}\n")
endforeach()

string(REPLACE "|" ";" notices "${NOTICES}")
foreach(notice IN LISTS notices)
  string(REPLACE "=" ";" parts "${notice}")
  list(GET parts 0 name)
  list(GET parts 1 package)
  list(GET parts 2 source)
  if(NOT EXISTS ${source})
    message(FATAL_ERROR "The copyright file of ${package} (${source}) is missing")
  endif()
  file(READ ${source} notice_text)
  string(APPEND text "\n\n----- ${name}, from the Debian package ${package} -----\n\n${notice_text}")
endforeach()
file(WRITE ${OUTPUT} "${text}")
