/*
 * Converts one network, its nodes and their metadata to and from the binary layout of a project
 * file. The fields carry no markers of their own, so each reader must take them in exactly the
 * order and width its writer used. Control goes down from the network record to a node record for
 * each filled slot, and from there to the metadata record. The tag state is shared across calls:
 * one instance has to go through the networks of a file in file order, since it remembers whether
 * the class record has been passed.
 */
#include "model/networkrecord.h"

#include <cstdio>
#include <memory>

#include "model/archive.h"
#include "model/metadatafields.h"
#include "model/network.h"

namespace {

constexpr std::uint16_t kNullTag = 0x0000;
constexpr std::uint16_t kNewClassTag = 0xFFFF;
// This bit marks a reference to a known class, with the class index in the bits below it.
// kNewClassTag has the bit set too, so readTag must test for that value first.
constexpr std::uint16_t kClassTag = 0x8000;
constexpr char kNodeClassName[] = "CNetworkNode";
constexpr std::uint16_t kNodeSchema = 0;

// Smallest possible encodings, used to refuse counts that cannot fit in the bytes left.
constexpr std::size_t kMinStringBytes = 1;

} // namespace

// The first call writes 0xFFFF, schema 0, length 12 and the class name; each later call writes
// just 0x8001. The next index therefore goes from 1 to 3 on the first call and up by one on the
// others.
void CNodeTagState::writeTag(CArchiveWriter& archive)
{
    if (!m_bClassKnown) {
        archive.writeUInt16(kNewClassTag);
        archive.writeUInt16(kNodeSchema);
        // sizeof counts the terminating zero of the array; without it the length is 12.
        archive.writeUInt16(static_cast<std::uint16_t>(sizeof kNodeClassName - 1));
        archive.writeBytes(kNodeClassName);
        m_bClassKnown = true;
        ++m_nNextIndex; // the class record takes index 1
    } else {
        archive.writeUInt16(kClassTag | 1);
    }
    ++m_nNextIndex;
}

bool CNodeTagState::readTag(CArchiveReader& archive)
{
    // Taken before the tag is read, so that errors can point at the exact field: the schema lies 2
    // bytes after the tag, and the name 6 bytes after it, behind tag, schema and length.
    const std::size_t at = archive.offset();
    const std::uint16_t tag = archive.readUInt16("node tag");
    if (tag == kNullTag)
        return false;
    if (tag == kNewClassTag) {
        if (m_bClassKnown)
            archive.fail(at, "node tag", "second class record for the node class");
        const std::uint16_t schema = archive.readUInt16("node class schema");
        if (schema != kNodeSchema)
            archive.fail(at + 2, "node class schema", "schema " + std::to_string(schema) + " is not 0");
        const std::uint16_t length = archive.readUInt16("node class name");
        const std::string_view name = archive.readBytes(length, "node class name");
        if (name != kNodeClassName)
            archive.fail(at + 6, "node class name",
                         "class \"" + std::string(name) + "\" is not CNetworkNode");
        m_bClassKnown = true;
        ++m_nNextIndex;
    } else if (tag & kClassTag) {
        // 0x8001 gives index 1, the only class there is. 0x8003 gives 3 and is refused, as is
        // 0x8001 before a class record was read.
        const unsigned index = tag & ~kClassTag;
        if (!m_bClassKnown || index != 1)
            archive.fail(at, "node tag", "reference to undefined class index " + std::to_string(index));
    } else {
        // A reference to an object read before would make two list entries share one node.
        char text[48];
        // Tags from 0x0001 to 0x7FFF end up here.
        std::snprintf(text, sizeof text, "unexpected object tag 0x%04X", tag);
        archive.fail(at, "node tag", text);
    }
    ++m_nNextIndex;
    return true;
}

void writeMetaDataRecord(CArchiveWriter& archive, const CMetaDataOb& metadata)
{
    archive.writeCount(static_cast<std::uint32_t>(metadata.keys().size()));
    for (const std::string& key : metadata.keys())
        archive.writeString(key);
    archive.writeCount(static_cast<std::uint32_t>(metadata.entries().size()));
    for (const auto& [key, value] : metadata.entries()) {
        archive.writeString(key);
        archive.writeString(value);
    }
}

void readMetaDataRecord(CArchiveReader& archive, CMetaDataOb& metadata)
{
    // Kept for both checks of the key count, which can only be made after the reader has moved on.
    const std::size_t listOffset = archive.offset();
    const std::uint32_t keyCount = archive.readCount("metadata key count", kMinStringBytes);
    // The list orders the record's fields, the fixed ones and those of its pairs, so it cannot be
    // longer than they are; the keys are looked at once before any is kept.
    CArchiveReader keyReader = archive;
    // This pass drops the texts and only moves `archive` on to the pair count. `keyReader`, copied
    // before it, still stands at the first key and reads the list again below.
    for (std::uint32_t i = 0; i < keyCount; ++i)
        archive.readString("metadata key");
    const std::uint32_t pairCount = archive.readCount("metadata entry count", 2 * kMinStringBytes);
    // Widened to 64 bits so that a pair count near the 32-bit limit cannot wrap in the sum.
    if (keyCount > static_cast<std::uint64_t>(pairCount) + CMetaDataOb::defaultKeys().size())
        archive.fail(listOffset, "metadata key count",
                     std::to_string(keyCount) + " keys order only " + std::to_string(pairCount)
                         + " entries and the " + std::to_string(CMetaDataOb::defaultKeys().size())
                         + " fixed fields");
    std::vector<std::string> keys;
    keys.reserve(keyCount);
    for (std::uint32_t i = 0; i < keyCount; ++i)
        keys.push_back(keyReader.readString("metadata key"));
    metadata.setKeys(std::move(keys));
    for (std::uint32_t i = 0; i < pairCount; ++i) {
        // The key is read in its own statement because C++ does not fix the order in which
        // arguments are evaluated; with both reads inside the call, the value could be read first.
        std::string key = archive.readString("metadata entry key");
        metadata.SetAt(key, archive.readString("metadata entry value"));
    }
    // Pairs that repeat a key make one entry, and the record is written with its entries: a key
    // list that its distinct entries cannot order would be refused when the project is read again.
    if (keyCount > metadata.entries().size() + CMetaDataOb::defaultKeys().size())
        archive.fail(listOffset, "metadata key count",
                     std::to_string(keyCount) + " keys order only "
                         + std::to_string(metadata.entries().size()) + " distinct entries and the "
                         + std::to_string(CMetaDataOb::defaultKeys().size()) + " fixed fields");
    // Done after the loop, so that it works on the final contacts text even when the file repeats
    // that key.
    metadata.SetAt(kMetaKeyContacts, normaliseContacts(metadata.value(kMetaKeyContacts)));
}

std::string normaliseContacts(const std::string& contacts)
{
    // An entry with description "Mail" and address "a" adds "Mail:a;". Contacts that split into no
    // entries give an empty text.
    std::string result;
    for (const ContactEntry& entry : splitContacts(contacts))
        result += entry.description + ":" + entry.address + ";";
    return result;
}

void writeNodeRecord(CArchiveWriter& archive, const CNetworkNode& node)
{
    archive.writeString(node.name());
    archive.writeInt32(node.buildingType());
    archive.writeBool(node.aggregation());
    archive.writeInt32(node.serialNumber());
    archive.writeString(node.reserved());
    archive.writeDouble(node.longitude());
    archive.writeDouble(node.latitude());
    archive.writeDouble(node.worldX());
    archive.writeDouble(node.worldY());
    // Written without a version test, while readNodeRecord expects it only above version 1.0. The
    // header in front of these records must therefore name a higher version.
    writeMetaDataRecord(archive, node.metaData());
}

void readNodeRecord(CArchiveReader& archive, CNetworkNode& node, double fileVersion)
{
    node.setName(archive.readString("node name"));
    node.setBuildingType(archive.readInt32("node building type"));
    node.setAggregation(archive.readBool("node aggregation flag"));
    node.setSerialNumber(archive.readInt32("node serial number"));
    node.setReserved(archive.readString("node reserved text"));
    node.setLongitude(archive.readDouble("node longitude"));
    node.setLatitude(archive.readDouble("node latitude"));
    node.setWorldX(archive.readDouble("node world x"));
    node.setWorldY(archive.readDouble("node world y"));
    if (fileVersion > 1.0) {
        // Filling a copy of the node's own metadata keeps the entries the file does not mention.
        // Nodes from version 1.0 files skip this and keep the metadata they were created with.
        CMetaDataOb record = node.metaData();
        readMetaDataRecord(archive, record);
        node.setMetaData(record);
    }
}

void writeNetworkRecord(CArchiveWriter& archive, const CNetwork& network, CNodeTagState& tags)
{
    archive.writeString(network.name());
    archive.writeString(network.reserved());
    archive.writeInt32(network.minAggNodes());
    archive.writeInt32(network.maxAggNodes());
    archive.writeInt32(network.dataRate());
    archive.writeInt32(network.frequencyBand());
    archive.writeBool(network.isCurrent());
    archive.writeCount(static_cast<std::uint32_t>(network.nodes().size()));
    for (const auto& node : network.nodes()) {
        // Empty slots are counted and written as a bare null tag, so the nodes after them keep
        // their index when read back. They leave the tag state untouched.
        if (!node) {
            archive.writeUInt16(kNullTag);
            continue;
        }
        tags.writeTag(archive);
        writeNodeRecord(archive, *node);
    }
}

void readNetworkRecord(CArchiveReader& archive, CNetwork& network, double fileVersion, CNodeTagState& tags)
{
    network.setName(archive.readString("network name"));
    network.setReserved(archive.readString("network reserved text"));
    network.setMinAggNodes(archive.readInt32("network minimum aggregation nodes"));
    network.setMaxAggNodes(archive.readInt32("network maximum aggregation nodes"));
    network.setDataRate(archive.readInt32("network data rate"));
    network.setFrequencyBand(archive.readInt32("network frequency band"));
    network.setCurrent(archive.readBool("network current flag"));
    // Every slot needs at least its tag; a real node far more, checked as it is read.
    const std::uint32_t count = archive.readCount("node count", 2);
    network.clearNodes();
    network.reserveNodes(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!tags.readTag(archive)) {
            network.appendNode(nullptr);
            continue;
        }
        auto node = std::make_unique<CNetworkNode>();
        readNodeRecord(archive, *node, fileVersion);
        // The node is given this network's address, so the network object has to stay where it is;
        // loadProject moves only the pointer that owns it.
        node->setNetwork(&network);
        network.appendNode(std::move(node));
    }
    // Loaded networks always run with one aggregation point, 100 bit/s and the 869 MHz band.
    network.setMaxAggNodes(1);
    // The file's own values for these settings are read above only to reach the fields behind
    // them. A file with maximum 5 and data rate 500 loads as 1 and 100, and saving it again writes
    // 1 and 100.
    network.setDataRate(100);
    network.setFrequencyBand(1);
}
