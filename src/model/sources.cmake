# The network model, the project file and the metadata record of a node.
target_sources(velora_core PRIVATE
  model/archive.cpp
  model/codepage.cpp
  model/fieldchecks.cpp
  model/metadatafields.cpp
  model/metadataob.cpp
  model/network.cpp
  model/networkbounds.cpp
  model/networkcopy.cpp
  model/networkrecord.cpp
  model/networkvalues.cpp
  model/networksmap.cpp
  model/nodecoordinates.cpp
  model/projectfile.cpp
  model/safefile.cpp
  model/veloradoc.cpp
  model/versionheader.cpp
  model/visibletext.cpp
  model/worldposition.cpp)
