# The pane and map logic that needs no widgets: output entries, result stepping and display,
# the link drawing step.
target_sources(velora_core PRIVATE
  display/drawlinksthread.cpp
  display/outputentry.cpp
  display/planningreport.cpp
  display/resultdisplay.cpp
  display/resultstepping.cpp)
