# The results file and what a row of results shows.
target_sources(velora_core PRIVATE
  results/armastream.cpp
  results/resultrow.cpp
  results/resultsfile.cpp
  results/resultsnetwork.cpp)
