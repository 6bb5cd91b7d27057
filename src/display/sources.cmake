# The pane and map logic that needs no widgets: output entries, result stepping and display,
# the link drawing step, the lines and map items of repair suggestions and node load, and of a
# DI-file compared with the plan.
target_sources(velora_core PRIVATE
  display/comparisondisplay.cpp
  display/drawlinksthread.cpp
  display/loaddisplay.cpp
  display/outputentry.cpp
  display/planningreport.cpp
  display/repairdisplay.cpp
  display/resultdisplay.cpp
  display/resultstepping.cpp
  display/robustnesstext.cpp)
