/*
 * Builds and parses a whole results file in memory: version header, 32-bit size, Armadillo stream
 * of that size, network record. Loading follows the order of storing, so a change to one side
 * needs the same change on the other. The functions that take a path only add file access around
 * the in-memory ones.
 */
#include "results/resultsfile.h"

#include <limits>
#include <stdexcept>

#include "model/archive.h"
#include "model/networkrecord.h"
#include "model/safefile.h"
#include "model/versionheader.h"
#include "results/armastream.h"

std::string storeResults(const ResultsTable& table, const arma::mat& rankVector, const CNetwork& network)
{
    const std::string stream = writeArmaStream(table, rankVector);
    // The size is stored in 32 bits; the cast below would cut a larger one to a wrong value.
    if (stream.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::runtime_error("the results are too large for a results file");
    CArchiveWriter archive;
    writeVersionHeader(archive);
    archive.writeCount(static_cast<std::uint32_t>(stream.size()));
    archive.writeBytes(stream);
    CNodeTagState tags;
    writeNetworkRecord(archive, network, tags);
    return archive.bytes();
}

void saveResultsFile(const std::string& path, const ResultsTable& table, const arma::mat& rankVector,
                     const CNetwork& network)
{
    writeFileSafely(path, storeResults(table, rankVector, network));
}

LoadedResults loadResults(std::string_view fileBytes, const std::string& fileName)
{
    LoadedResults results;
    results.fileVersion = probeFileVersion(fileBytes);
    CArchiveReader archive(fileBytes, fileName);
    archive.guarded([&] {
        skipVersionHeader(archive, results.fileVersion);
        const std::uint32_t size = archive.readCount("results block size", 1);
        // Taken before the block is read, so that errors inside the stream are reported at
        // positions in the file.
        const std::size_t blockOffset = archive.offset();
        CArmaStreamReader stream(archive.readBytes(size, "results block"), blockOffset, archive);
        results.table = ResultsTable::fromField(stream.readField("results table"));
        // A stream that ends after the table only gives a warning and an empty vector; a malformed
        // vector fails inside readMatrix.
        if (!stream.readMatrix(results.rankVector, "rank vector"))
            results.warnings.emplace_back(kMatLoadFailure);
        // A table without a row or with fewer than two columns stops the load before the network
        // is read.
        if (results.table.rowCount() < 1 || results.table.columnCount() < 2)
            throw std::runtime_error(kTableIndexFailure);

        results.network = std::make_unique<CNetwork>();
        CNodeTagState tags;
        readNetworkRecord(archive, *results.network, results.fileVersion, tags);
    });
    return results;
}

LoadedResults loadResultsFile(const std::string& path)
{
    return loadResults(readFileBytes(path), fileNameOf(path));
}
