# The DI-file reader and its links, the comparison of a DI-file with the plan and the calibration
# of the channel model from it, the load of every node and the repair suggestions for weak layouts.
target_sources(velora_core PRIVATE
  analysis/calibration.cpp
  analysis/calibrationfile.cpp
  analysis/comparison.cpp
  analysis/difile.cpp
  analysis/digenerator.cpp
  analysis/dilinks.cpp
  analysis/dimeasurements.cpp
  analysis/freshplan.cpp
  analysis/layoutcut.cpp
  analysis/layoutresults.cpp
  analysis/modelmetrics.cpp
  analysis/nodeload.cpp
  analysis/plannedroutes.cpp
  analysis/repaircandidates.cpp
  analysis/repairsuggestions.cpp
  analysis/repairtrial.cpp
  analysis/reportedsnr.cpp
  analysis/serialindex.cpp)
