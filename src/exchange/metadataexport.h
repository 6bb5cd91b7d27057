#pragma once
#include <string>

class CNetwork;

// The tab-separated metadata export of a network: a 44-byte header line, then per node its name,
// serial number, customer ID, address and contacts, each followed by a tab, lines ending in a line
// feed only. A tab, carriage return or line feed inside a value is written as a blank, so that a
// value cannot break the columns (the stored value is unchanged).
std::string metadataExportText(const CNetwork& network);
// Writes the export through a temporary file; throws FileError and keeps an old file on failure.
void exportMetadata(const CNetwork& network, const std::string& path);

// The check of a typed export file name: 0 when accepted, otherwise the identifier of the text
// that rejects it (IDS_EXTMUSTBETXT, IDS_MAXMETADATAFILENAME, IDS_MUSTSTARTWITHMD).
unsigned checkMetadataFileName(const std::string& typedName);
// The English text of a rejection, for a database that has none.
const char* metadataFileNameFallback(unsigned rejection);
// The path a confirmed save dialog stores to: "." and the extension appended unless the path
// already contains them; for the metadata export also the first two characters of the file name
// set to "MD" ("md_net" becomes "MD_net.txt").
std::string confirmedSavePath(const std::string& fullPath, const std::string& extension, bool metadataMode);
