/*
 * Pins down how results are stored and loaded, at the level of bytes as well as values. A stored
 * result is a version header, a counted block holding an Armadillo stream (the table's cells, then
 * the rank vector), and a network record after the block. The helpers build a small network and
 * tables with known numbers, which the tests pass through storeResults and loadResults. Tests of
 * damaged input assemble the same pieces by hand with CArchiveWriter, so header, block and network
 * record must be written in that order.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "model/archive.h"
#include "model/networkrecord.h"
#include "model/versionheader.h"
#include "results/armastream.h"
#include "results/resultsfile.h"

namespace {

const double kInf = std::numeric_limits<double>::infinity();

// The network lives on the heap because each node keeps a raw pointer to it: handing over the
// unique_ptr leaves its address, and so those pointers, unchanged. Node i gets serial number i +
// 1, so node 2 has serial number 3.
std::unique_ptr<CNetwork> makeNetworkPtr(int nodes)
{
    auto owned = std::make_unique<CNetwork>();
    CNetwork& network = *owned;
    network.setName("Netz");
    network.setCurrent(true);
    for (int i = 0; i < nodes; ++i) {
        auto node = std::make_unique<CNetworkNode>();
        node->setName("Node_#" + std::to_string(i));
        node->setSerialNumber(i + 1);
        node->setLatitude(50 + i);
        node->setLongitude(8 + i);
        node->setNetwork(&network);
        network.appendNode(std::move(node));
    }
    return owned;
}

// Each kind of cell has a recognisable content. Metrics are infinite off the diagonal and 1.25 on
// it, alike in all rows; flows are 0.5 * r, so row 0 has only zeros and row 2 only ones; the queue
// value 1 / (r + 3) is a fraction such as 1/3 that would show a loss of precision.
ResultsTable makeTable(int rows, int n)
{
    ResultsTable table(rows, 4);
    for (int r = 0; r < rows; ++r) {
        table.set(r, ColumnApIndices, arma::mat{static_cast<double>(r)});
        arma::mat metrics(n, n, arma::fill::value(kInf));
        metrics.diag().fill(1.25);
        table.set(r, ColumnLinkMetrics, metrics);
        table.set(r, ColumnLinkFlows, arma::mat(n, n, arma::fill::value(0.5 * r)));
        table.set(r, ColumnFinalLongestQueue, arma::mat{1.0 / (r + 3)});
    }
    return table;
}

// Gives the version header and the counted block but no network record. A caller either appends a
// record or expects loading to fail before one is needed.
std::string headerAndNetworkFree(const std::string& stream)
{
    CArchiveWriter w;
    writeVersionHeader(w);
    w.writeCount(static_cast<std::uint32_t>(stream.size()));
    w.writeBytes(stream);
    return w.bytes();
}

// A 1 x 2 table that makes the whole stream exactly `size` bytes: the first cell's columns set the
// size in steps of 8, the width of the empty second cell's column count the remainder.
ResultsTable tableWithStreamSize(std::size_t size)
{
    ResultsTable table(1, 2);
    // Each step of k adds one digit to the second cell's header, hence one byte to the stream, and
    // nine steps reach every remainder modulo 8. For 65534 the match is k = 100000 with 8179
    // columns: 107 bytes with a single column, 8178 * 8 more for the others, and 3 for the longer
    // column count.
    for (arma::uword k = 1; k < 1000000000; k *= 10) {
        table.set(0, 1, arma::mat(0, k));
        table.set(0, 0, arma::mat(1, 1, arma::fill::zeros));
        const std::size_t base = writeArmaStream(table, arma::mat{1.0}).size();
        // The division ignores the extra digits of the column count, so a few widths around the
        // estimate are tried and measured. The arithmetic is unsigned: size must exceed base by at
        // least 8 for the lower bound not to wrap.
        for (arma::uword cols = (size - base) / 8 - 1; cols <= (size - base) / 8 + 2; ++cols) {
            table.set(0, 0, arma::mat(1, cols, arma::fill::zeros));
            if (writeArmaStream(table, arma::mat{1.0}).size() == size)
                return table;
        }
    }
    ADD_FAILURE() << "no table for " << size;
    return table;
}

} // namespace

TEST(ResultsFile, SingleCandidateStreamLayout)
{
    const auto networkPtr = makeNetworkPtr(2);
    const CNetwork& network = *networkPtr;
    const std::string bytes = storeResults(makeTable(1, 2), arma::mat{1.0}, network);
    const std::string header = std::string("\x18") + "Velora Version :1.02.0.0";
    ASSERT_EQ(bytes.substr(0, header.size()), header);
    // The 2 skips the short form of the block count, which a stream this small gets.
    const std::string stream = bytes.substr(header.size() + 2);
    EXPECT_EQ(stream.substr(0, 17), "ARMA_FLD_BIN\n1\n4\n");
    EXPECT_EQ(stream.substr(17, 23), "ARMA_MAT_BIN_FN008\n1 1\n");
    // These are the little-endian bytes of 1.0. The length 8 is given because the literal starts
    // with zero bytes. No other 1 x 1 cell of this table holds 1.0 (they hold 0 and 1/3), so the
    // search can only hit the rank vector.
    const std::string rank =
        std::string("ARMA_MAT_BIN_FN008\n1 1\n") + std::string("\0\0\0\0\0\0\xF0\x3F", 8);
    const std::size_t rankAt = stream.find(rank);
    ASSERT_NE(rankAt, std::string::npos);
    // The block count covers exactly the stream, then the network record follows.
    const auto count = static_cast<unsigned char>(bytes[header.size()])
                       | static_cast<unsigned char>(bytes[header.size() + 1]) << 8;
    EXPECT_EQ(static_cast<std::size_t>(count), rankAt + rank.size());
    EXPECT_EQ(stream.substr(count, 5), "\x04Netz");
}

TEST(ResultsFile, RoundTripKeepsTableRankAndNetwork)
{
    const auto networkPtr = makeNetworkPtr(3);
    const CNetwork& network = *networkPtr;
    const ResultsTable table = makeTable(3, 3);
    const arma::mat rank = arma::vec{3.0, 2.0, 1.0};
    const std::string bytes = storeResults(table, rank, network);
    const LoadedResults loaded = loadResults(bytes, "r.rfr");
    EXPECT_DOUBLE_EQ(loaded.fileVersion, 1.02);
    ASSERT_EQ(loaded.table.rowCount(), 3u);
    ASSERT_EQ(loaded.table.columnCount(), 4u);
    for (arma::uword r = 0; r < table.rowCount(); ++r)
        for (arma::uword c = 0; c < table.columnCount(); ++c) {
            // The sizes are asserted first because Armadillo's == throws on unequal sizes.
            // vectorise makes all() yield one answer instead of one per column.
            ASSERT_TRUE(arma::size(loaded.table(r, c)) == arma::size(table(r, c)));
            EXPECT_TRUE(arma::all(arma::vectorise(loaded.table(r, c) == table(r, c)))) << r << ", " << c;
        }
    EXPECT_TRUE(arma::approx_equal(loaded.rankVector, rank, "absdiff", 0.0));
    EXPECT_EQ(loaded.firstLinkMetrics()(0, 1), kInf);
    ASSERT_TRUE(loaded.network);
    EXPECT_EQ(loaded.network->nodeCount(), 3);
    EXPECT_EQ(loaded.network->node(2)->serialNumber(), 3);
    // The loaded nodes must point to the loaded network, not to the one that was stored.
    EXPECT_EQ(loaded.network->node(2)->network(), loaded.network.get());
    EXPECT_TRUE(loaded.warnings.empty());
    // Storing the loaded data again must give the same bytes, which also covers fields not
    // compared above.
    EXPECT_EQ(storeResults(loaded.table, loaded.rankVector, *loaded.network), bytes);
}

// A run's table shares one metrics matrix among its rows and holds its flows sparse; the file has
// the bytes of the dense table all the same, and rows reordered keep their cells.
TEST(ResultsFile, SharedMetricsAndSparseFlowsWriteTheDenseTablesBytes)
{
    const auto networkPtr = makeNetworkPtr(3);
    const ResultsTable dense = makeTable(3, 3);
    ResultsTable shared(3, 4);
    const auto metrics = std::make_shared<const arma::mat>(dense(0, ColumnLinkMetrics));
    for (arma::uword r = 0; r < 3; ++r) {
        shared.set(r, ColumnApIndices, dense(r, ColumnApIndices));
        shared.set(r, ColumnLinkMetrics, metrics);
        arma::mat flows = dense(r, ColumnLinkFlows);
        flows(0, 1) = 0.0; // a zero between the entries, as a run's flows have
        // NaN differs from zero, so the sparse matrix must keep it as an entry. Row 0 thus has 1
        // entry and rows 1 and 2 have 8 each. NaN is also unequal to itself, which is why bytes
        // are compared below and not values.
        flows(2, 0) = std::numeric_limits<double>::quiet_NaN();
        shared.setSparse(r, ColumnLinkFlows, arma::sp_mat(flows));
        shared.set(r, ColumnFinalLongestQueue, dense(r, ColumnFinalLongestQueue));
    }
    // Rebuilt from the shared table, since its flows no longer equal those of the first dense
    // table.
    ResultsTable denseAgain(3, 4);
    for (arma::uword r = 0; r < 3; ++r)
        for (arma::uword c = 0; c < 4; ++c)
            denseAgain.set(r, c, shared.dense(r, c));
    const arma::mat rank = arma::vec{1.0, 2.0, 3.0};
    EXPECT_EQ(storeResults(shared, rank, *networkPtr), storeResults(denseAgain, rank, *networkPtr));
    const LoadedResults loaded = loadResults(storeResults(shared, rank, *networkPtr), "s.rfr");
    EXPECT_EQ(arma::sp_mat(loaded.table(2, ColumnLinkFlows)).n_nonzero, shared.linkFlows(2).n_nonzero);

    // Entry i names the old row that moves to row i, so row 0 now holds what was row 2.
    shared.reorderRows({2, 0, 1});
    EXPECT_EQ(shared(0, ColumnApIndices)(0), 2.0);
    // The address is compared to show that reordering keeps the shared matrix instead of copying
    // it.
    EXPECT_EQ(&shared(1, ColumnLinkMetrics), metrics.get());
    EXPECT_EQ(shared.linkFlows(0).n_nonzero, denseAgain.linkFlows(2).n_nonzero);
    // A sparse cell has no dense matrix to refer to, so operator() throws; dense() and linkFlows()
    // read such a cell.
    EXPECT_THROW(shared(0, ColumnLinkFlows), std::logic_error);
}

TEST(ResultsFile, ByteArrayCountSwitchesToTheLongFormAt65535)
{
    const auto networkPtr = makeNetworkPtr(1);
    const CNetwork& network = *networkPtr;
    const std::size_t headerSize = 25;
    for (std::size_t size : {std::size_t{65534}, std::size_t{65535}}) {
        const ResultsTable table = tableWithStreamSize(size);
        const std::string bytes = storeResults(table, arma::mat{1.0}, network);
        if (size == 65534) {
            // 65534 is 0xFFFE, the largest count that fits the two-byte form, low byte first.
            EXPECT_EQ(bytes.substr(headerSize, 2), "\xFE\xFF");
            EXPECT_EQ(bytes.substr(headerSize + 2, 12), "ARMA_FLD_BIN");
        } else {
            // 0xFFFF marks the long form, so 65535 itself cannot be short: the mark is followed by
            // the count in four bytes, FF FF 00 00.
            EXPECT_EQ(bytes.substr(headerSize, 6), std::string("\xFF\xFF\xFF\xFF\x00\x00", 6));
            EXPECT_EQ(bytes.substr(headerSize + 6, 12), "ARMA_FLD_BIN");
        }
        EXPECT_EQ(loadResults(bytes, "big.rfr").table(0, 0).n_elem, table(0, 0).n_elem);
    }
}

TEST(ResultsFile, TablesWithoutRowOrSecondColumnAreRefused)
{
    const auto networkPtr = makeNetworkPtr(1);
    const CNetwork& network = *networkPtr;
    for (auto shape : {std::pair{1, 1}, std::pair{0, 4}}) {
        ResultsTable table(shape.first, shape.second);
        try {
            loadResults(storeResults(table, arma::mat{1.0}, network), "t.rfr");
            ADD_FAILURE() << "accepted " << shape.first << " x " << shape.second;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "field::operator(): index out of bounds");
        }
    }
}

TEST(ResultsFile, MissingRankVectorIsLeftEmptyWithTheLibraryMessage)
{
    const auto networkPtr = makeNetworkPtr(1);
    const CNetwork& network = *networkPtr;
    std::string stream = writeArmaStream(makeTable(1, 1), arma::mat{1.0});
    // The rank vector is the last matrix in the stream, so cutting at the last matrix header
    // removes it whole. The block count is then written for the shortened stream, and the reader
    // must stop there instead of running into the network record.
    stream.resize(stream.rfind("ARMA_MAT_BIN_FN008"));
    CArchiveWriter w;
    w.writeBytes(headerAndNetworkFree(stream));
    CNodeTagState tags;
    writeNetworkRecord(w, network, tags);
    const LoadedResults loaded = loadResults(w.bytes(), "old.rfr");
    EXPECT_TRUE(loaded.rankVector.is_empty());
    ASSERT_EQ(loaded.warnings.size(), 1u);
    EXPECT_EQ(loaded.warnings[0], "Mat::load(): couldn't load from the given stream");
}

// Offsets count from the start of the file. A field header with one-digit sizes takes 17 bytes and
// a matrix header such as "0 0" 23, so the rank vector after two empty cells starts at block + 17
// + 23 + 23 = block + 63. The bad "x" is 21 bytes into its matrix header, and the 20-digit row
// count, too large for 64 bits, starts at 13. The 100000 x 100000 matrix would need 80 GB, yet no
// data follows it.
TEST(ResultsFile, LyingHeadersAreRefusedBeforeAnyAllocation)
{
    const std::size_t block = 27; // header 25 bytes, 16-bit block count
    const std::string mat = "ARMA_MAT_BIN_FN008\n";
    const struct {
        std::string stream;
        std::size_t offset;
        const char* field;
    } cases[] = {
        {"ARMA_FLD_BIX\n1\n4\n", block, "results table"},
        {"ARMA_FLD_BIN\n4000000000\n4000000000\n", block, "results table"},
        {"ARMA_FLD_BIN\n1\n1\n" + mat + "100000 100000\n", block + 17, "results table"},
        {"ARMA_FLD_BIN\n1\n1\n" + mat + "1 1\n" + std::string(7, '\0'), block + 17, "results table"},
        {"ARMA_FLD_BIN\n1\n1\n" + mat + "1 x\n" + std::string(8, '\0'), block + 17 + 21, "results table"},
        {"ARMA_FLD_BIN\n1\n2\n" + mat + "0 0\n" + mat + "0 0\n" + mat + "9 9\n", block + 63, "rank vector"},
        {"ARMA_FLD_BIN\n99999999999999999999\n1\n", block + 13, "results table"},
    };
    for (const auto& c : cases) {
        try {
            loadResults(headerAndNetworkFree(c.stream), "lie.rfr");
            ADD_FAILURE() << "accepted " << c.stream;
        } catch (const ArchiveError& e) {
            EXPECT_EQ(e.field(), c.field) << e.what();
            EXPECT_EQ(e.offset(), c.offset) << e.what();
        }
    }
    // A block count beyond the end of the file.
    CArchiveWriter w;
    writeVersionHeader(w);
    // 70000 takes the long form of the count, but only 13 bytes follow. The error must point at
    // the count itself, at offset 25, not at the data behind it.
    w.writeCount(70000);
    w.writeBytes("ARMA_FLD_BIN\n");
    try {
        loadResults(w.bytes(), "short.rfr");
        ADD_FAILURE();
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.offset(), 25u);
        EXPECT_EQ(e.field(), "results block size");
    }
}

TEST(ResultsFile, TruncatedNetworkRecordIsAnArchiveError)
{
    const std::string bytes = storeResults(makeTable(1, 2), arma::mat{1.0}, *makeNetworkPtr(2));
    // The network record comes last, so dropping three bytes damages it and leaves the results
    // block whole.
    EXPECT_THROW(loadResults(bytes.substr(0, bytes.size() - 3), "cut.rfr"), ArchiveError);
}
