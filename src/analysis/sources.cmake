# The DI-file reader and its links, the load of every node and the repair suggestions for weak
# layouts.
target_sources(velora_core PRIVATE
  analysis/difile.cpp
  analysis/dilinks.cpp
  analysis/layoutcut.cpp
  analysis/nodeload.cpp
  analysis/repaircandidates.cpp
  analysis/repairsuggestions.cpp
  analysis/serialindex.cpp)
