# The simulation engine: the reference engine, the fast one (fast/), and the run body with its
# state and notifiers (run/).
target_sources(velora_core PRIVATE
  engine/candidates.cpp
  engine/channelmodel.cpp
  engine/channelparameters.cpp
  engine/debugtrace.cpp
  engine/driver.cpp
  engine/evaluation.cpp
  engine/fast/blasthreads.cpp
  engine/fast/fastadmission.cpp
  engine/fast/fastengine.cpp
  engine/fast/fastminimalcut.cpp
  engine/fast/fastrouting.cpp
  engine/fast/feasibility.cpp
  engine/flows.cpp
  engine/linkmetrics.cpp
  engine/minimalcut.cpp
  engine/parallel.cpp
  engine/powercontrol.cpp
  engine/referenceengine.cpp
  engine/robustness.cpp
  engine/routing.cpp
  engine/run/callbacknotifier.cpp
  engine/run/manualresetevent.cpp
  engine/run/runbody.cpp
  engine/run/runcontext.cpp
  engine/run/runnotifier.cpp
  engine/run/runsession.cpp
  engine/scheduling.cpp
  engine/simulationinputs.cpp
  engine/simulationparameters.cpp
  engine/towngenerator.cpp)
# The fast engine's inner loops are written for the vectorizer, which -O2 leaves mostly idle. The
# loops add and compare element by element, so the results do not change.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  set_source_files_properties(engine/fast/fastminimalcut.cpp engine/fast/fastrouting.cpp PROPERTIES COMPILE_OPTIONS -O3)
endif()
