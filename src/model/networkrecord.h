#pragma once
#include <string>

class CArchiveReader;
class CArchiveWriter;
class CMetaDataOb;
class CNetwork;
class CNetworkNode;

// The object tags of one file: the "CNetworkNode" class record comes once, before the first node
// of the whole file, and every later node refers back to it with 0x8001. Objects take the map
// indices after the class record (2, 3, ...), as the tagged archive format counts them.
class CNodeTagState {
public:
    void writeTag(CArchiveWriter& archive);
    // Reads a tag; returns false for the null tag (an empty slot in the node list).
    bool readTag(CArchiveReader& archive);

private:
    bool m_bClassKnown = false;
    unsigned m_nNextIndex = 1;
};

// Network record: the fields of one CNetwork in file order with its node array. The reader applies
// the load rule (maximum 1, data rate 100, band 1 after the nodes; minimum kept) and sets each
// node's owning network. Node metadata is read only from files above version 1.0.
void writeNetworkRecord(CArchiveWriter& archive, const CNetwork& network, CNodeTagState& tags);
void readNetworkRecord(CArchiveReader& archive, CNetwork& network, double fileVersion, CNodeTagState& tags);

void writeNodeRecord(CArchiveWriter& archive, const CNetworkNode& node);
void readNodeRecord(CArchiveReader& archive, CNetworkNode& node, double fileVersion);

// Metadata record: the key list, then the key/value pairs. Reading replaces the key list, sets one
// entry per pair, keeps entries the file lacks, and normalises the contacts entry.
void writeMetaDataRecord(CArchiveWriter& archive, const CMetaDataOb& metadata);
void readMetaDataRecord(CArchiveReader& archive, CMetaDataOb& metadata);

// The stored contacts text rewritten so that every entry has a type and ends with ";"
// (entries come out in reverse order, which the metadata view undoes).
std::string normaliseContacts(const std::string& contacts);
