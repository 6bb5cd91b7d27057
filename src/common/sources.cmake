# The bottom of the core: the results table and the link display records, which the engine
# hands up and every layer above reads, the text of a figure, and the shape check of JSON readers.
target_sources(velora_core PRIVATE
  common/drawlinks.cpp
  common/figuretext.cpp
  common/jsonshape.cpp
  common/linkcolour.cpp
  common/resultstable.cpp)
