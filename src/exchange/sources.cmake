# Imports and exports: node tables, GIS formats and the metadata export.
target_sources(velora_core PRIVATE
  exchange/buildingtypelabels.cpp
  exchange/csvexport.cpp
  exchange/csvtext.cpp
  exchange/escapedtext.cpp
  exchange/exportscene.cpp
  exchange/exportsource.cpp
  exchange/geojsonexport.cpp
  exchange/geojsonpoints.cpp
  exchange/gisexport.cpp
  exchange/gisfields.cpp
  exchange/jsonwriter.cpp
  exchange/kmlexport.cpp
  exchange/metadataexport.cpp
  exchange/nodecells.cpp
  exchange/nodecolumns.cpp
  exchange/nodeimport.cpp
  exchange/ogrexport.cpp
  exchange/ogrlibrary.cpp
  exchange/ogrtable.cpp)
