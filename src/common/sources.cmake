# The bottom of the core: the results table and the link display records, which the engine
# hands up and every layer above reads, and the text of a figure.
target_sources(velora_core PRIVATE
  common/drawlinks.cpp
  common/figuretext.cpp
  common/linkcolour.cpp)
