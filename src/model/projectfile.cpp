/*
 * Recognises, writes and reads project files, and carries out the document's open, save and new
 * steps. Opening reads the whole file into memory, decides its kind from the bytes and parses only
 * projects. Storing and loading must follow the same layout: version header, network count, then a
 * key and a record per network, with a single tag state for the whole file.
 */
#include "model/projectfile.h"

#include <memory>

#include "model/archive.h"
#include "model/networkrecord.h"
#include "model/safefile.h"
#include "model/veloradoc.h"
#include "model/versionheader.h"

namespace {

// Smallest encoding of one network: key, name and reserved text (1 byte each), four int32, a bool
// and a node count.
constexpr std::size_t kMinNetworkBytes = 3 + 16 + 1 + 2;

} // namespace

DocumentFileKind documentFileKindOf(std::string_view fileBytes)
{
    const double version = probeFileVersion(fileBytes);
    CArchiveReader archive(fileBytes, std::string());
    bool headed = false;
    try {
        if (version > 1.0) {
            // Above version 1.0 the file must start with a string containing "Version"; without it
            // the file is neither kind.
            headed = archive.readString("version header").find("Version") != std::string::npos;
            if (!headed)
                return DocumentFileKind::Other;
        } else {
            try {
                skipVersionHeader(archive, version);
            } catch (const ArchiveError&) {
                return DocumentFileKind::Project; // a header naming an old version: the reader says why
            }
        }
        // The test for a results block runs on a copy, so `archive` still stands right behind the
        // header when the network count is read below.
        CArchiveReader results = archive;
        results.readCount("results block size");
        if (fileBytes.substr(results.offset()).starts_with("ARMA_FLD_BIN\n"))
            return DocumentFileKind::Results;
        if (headed)
            return DocumentFileKind::Project;
        // Files of version 1.0 have no header to be known by: their network count must fit.
        const std::int32_t count = archive.readInt32("network count");
        // A network takes at least 22 bytes, so a count of 3 needs 66 bytes after it; with 60 left
        // the file is Other. A count of zero is Other as well, since nothing else would identify
        // the file.
        return count > 0 && static_cast<std::uint64_t>(count) * kMinNetworkBytes <= archive.remaining()
                   ? DocumentFileKind::Project
                   : DocumentFileKind::Other;
    } catch (const ArchiveError&) {
        // Too short for a results block; a header with too little after it is a project cut short.
        return headed ? DocumentFileKind::Project : DocumentFileKind::Other;
    }
}

std::string notAVeloraFileMessage(const std::string& path)
{
    return path + " is neither a project nor a results file of Velora Studio";
}

std::string storeProject(const CVeloraDoc& doc)
{
    CArchiveWriter archive;
    writeVersionHeader(archive);
    const CNetworksMap* networks = doc.networks();
    archive.writeInt32(networks ? networks->size() : 0);
    if (networks) {
        // Shared by all networks: a fresh state for each would write the class record again, which
        // readTag refuses.
        CNodeTagState tags;
        for (const auto& [key, network] : *networks) {
            archive.writeString(key);
            writeNetworkRecord(archive, *network, tags);
        }
    }
    return archive.bytes();
}

void loadProject(CVeloraDoc& doc, std::string_view fileBytes, const std::string& fileName)
{
    const double version = probeFileVersion(fileBytes);
    doc.setFileVersion(version);
    CArchiveReader archive(fileBytes, fileName);
    // Read everything first, so that a file that fails half-way leaves no half-read networks.
    CNetworksMap loaded;
    archive.guarded([&] {
        skipVersionHeader(archive, version);
        const std::size_t countOffset = archive.offset();
        const std::int32_t count = archive.readInt32("network count");
        if (count > 0)
            archive.requireItems(static_cast<std::uint64_t>(count), kMinNetworkBytes, "network count",
                                 countOffset);
        CNodeTagState tags;
        for (std::int32_t i = 0; i < count; ++i) {
            auto network = std::make_unique<CNetwork>();
            std::string key = archive.readString("network key");
            readNetworkRecord(archive, *network, version, tags);
            loaded.insert(key, std::move(network)); // a repeated key keeps the network read last
        }
    });
    // Reached only when the whole file was read, so a failed read leaves the document's networks
    // alone.
    doc.DeleteContents();
    CNetworksMap& networks = doc.ensureNetworks();
    while (!loaded.empty()) {
        // The key is copied because take() erases the map entry it lives in, while insert() still
        // needs it. Each take() shrinks `loaded`, which ends the loop.
        const std::string key = loaded.begin()->first;
        networks.insert(key, loaded.take(key));
    }
}

DocumentFileKind OnOpenDocument(CVeloraDoc& doc, const std::string& path)
{
    doc.DeleteContents();
    doc.SetModifiedFlag();
    try {
        const std::string bytes = readFileBytes(path);
        const DocumentFileKind kind = documentFileKindOf(bytes);
        if (kind == DocumentFileKind::Project)
            loadProject(doc, bytes, fileNameOf(path));
        else if (kind == DocumentFileKind::Results)
            doc.setFileVersion(probeFileVersion(bytes));
        else
            throw FileError(notAVeloraFileMessage(path), path);
        // An exception skips this line, so the flag is cleared only for a loaded project or a
        // recognised results file.
        doc.SetModifiedFlag(false);
        return kind;
    } catch (...) {
        // Catches errors of any type, and the bare throw passes the same exception on.
        doc.DeleteContents();
        throw;
    }
}

void OnSaveDocument(CVeloraDoc& doc, const std::string& path)
{
    writeFileSafely(path, storeProject(doc));
    doc.SetModifiedFlag(false);
}

std::string projectSaveName(const std::string& chosenName)
{
    // In "plan.txt" the dot is at 4 and the size is 8, so the name stays. Only the position
    // counts, not the letters after the dot.
    const std::size_t dot = chosenName.rfind('.');
    if (dot != std::string::npos && dot + 4 == chosenName.size())
        return chosenName;
    return chosenName + ".rfp";
}

std::string proposedProjectName(const std::string& title)
{
    // "Net: north" gives "Net"; a title without these characters is taken whole. The length limit
    // applies before the suffix is added, so the result can have 260 characters.
    std::string name = title.substr(0, title.find_first_of(":/\\"));
    if (name.size() > 256)
        name.resize(256);
    return name + ".rfp";
}

void OnNewDocument(CVeloraDoc& doc)
{
    doc.DeleteContents();
}
