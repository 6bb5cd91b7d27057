// Hostile input files, each built in a few lines (sparse where only the size matters), given to
// the commands of the built tool as a user would: every command ends with the expected exit status
// and message, and no run uses more memory than the bound the README states.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "../sanitizer.h"
#include "model/archive.h"
#include "model/versionheader.h"

namespace {

namespace fs = std::filesystem;

// AddressSanitizer's shadow and quarantine take memory and address space of their own.
constexpr bool kMeasuresMemory = !kUnderAddressSanitizer;
// Sizes matter only where memory is measured; elsewhere smaller files say the same.
constexpr std::uint32_t kScale = kMeasuresMemory ? 1 : 8;

// "No input file makes any command use more than kBytesPerInputByte times its size plus
// kFixedBytes" (README).
constexpr double kBytesPerInputByte = 24.0;
constexpr long kFixedBytes = 64L << 20;

struct ChildRun {
    int status = -1; // exit status, or -1 when it did not end by itself
    std::string out;
    std::string err;
    long peakBytes = 0;
};

std::string slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the tool in a child process and takes its peak resident size from its own rusage. An
// address-space limit, when given, is set in the child only.
ChildRun runTool(const std::vector<std::string>& args, const fs::path& dir, rlim_t addressLimit = 0,
                 int timeoutSeconds = 120)
{
    const std::string tool = std::string(VELORA_BINARY_DIR) + "/src/velora";
    const fs::path outFile = dir / "stdout.txt";
    const fs::path errFile = dir / "stderr.txt";
    const pid_t pid = fork();
    if (pid == 0) {
        if (addressLimit) {
            const rlimit limit{addressLimit, addressLimit};
            setrlimit(RLIMIT_AS, &limit);
        }
        const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        std::vector<char*> argv{const_cast<char*>(tool.c_str())};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(tool.c_str(), argv.data());
        _exit(127);
    }
    ChildRun run;
    int status = 0;
    rusage usage{};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    while (wait4(pid, &status, WNOHANG, &usage) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            run.err = slurp(errFile);
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = slurp(outFile);
    run.err = slurp(errFile);
    run.peakBytes = usage.ru_maxrss * 1024L;
    return run;
}

// A file of `size` bytes that holds `head` and then zeros, which take no room on disk.
void writeSparse(const fs::path& path, const std::string& head, std::uintmax_t size)
{
    std::ofstream(path, std::ios::binary) << head;
    fs::resize_file(path, std::max<std::uintmax_t>(size, head.size()));
}

// The head of a project whose one network "N" has `slots` node slots.
std::string networkHead(std::uint32_t slots)
{
    CArchiveWriter a;
    writeVersionHeader(a);
    a.writeInt32(1);
    a.writeString("N");
    a.writeString("N");
    a.writeString("");
    for (int field : {1, 1, 100, 1})
        a.writeInt32(field);
    a.writeBool(true);
    a.writeCount(slots);
    return a.bytes();
}

// The class record and the first node's record up to its metadata record.
std::string firstNodeUpToMetadata()
{
    CArchiveWriter a;
    a.writeUInt16(0xFFFF);
    a.writeUInt16(0);
    a.writeUInt16(12);
    a.writeBytes("CNetworkNode");
    a.writeString("Node");
    a.writeInt32(0);
    a.writeBool(false);
    a.writeInt32(1);
    a.writeString("");
    for (int i = 0; i < 4; ++i)
        a.writeDouble(47.0);
    return a.bytes();
}

// The bytes of the given archive counts.
std::string counts(std::initializer_list<std::uint32_t> values)
{
    CArchiveWriter a;
    for (std::uint32_t v : values)
        a.writeCount(v);
    return a.bytes();
}

// The version header and the size of the results block that follows.
std::string resultsHead(std::uint32_t blockSize)
{
    CArchiveWriter a;
    writeVersionHeader(a);
    a.writeCount(blockSize);
    return a.bytes();
}

struct Hostile {
    const char* name;
    const char* file; // the file the case writes, given to the commands as FILE
    std::function<void(const fs::path&)> make;
    int status;
    const char* message; // part of the standard error of every command
};

class HostileFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_Dir = fs::path(VELORA_BINARY_DIR) / "cli-tests" / info->test_suite_name() / info->name();
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
    }
    void TearDown() override { fs::remove_all(m_Dir); }

    std::string path(const std::string& name) const { return (m_Dir / name).string(); }

    // Every command that reads a project, or a results file, with `input` in its place.
    std::vector<std::vector<std::string>> commandsOn(const std::string& input) const
    {
        if (input.ends_with(".rfr"))
            return {{"inspect", input}, {"export-csv", input, "--output", path("out.csv")}};
        return {{"inspect", input},
                {"simulate", input},
                {"di", input, path("good.csv")},
                {"export-metadata", input, "--output", path("MDout.txt")},
                {"export-coordinates", input, "--output", path("coordinates.csv")},
                {"export-csv", input, "--output", path("out.csv")},
                {"import-nodes", path("nodes.csv"), "--into", input, "--output", path("merged.rfp")}};
    }

    void expectBounded(const ChildRun& run, const std::string& input, const std::string& what) const
    {
        if (!kMeasuresMemory)
            return;
        const auto bound =
            static_cast<long>(kBytesPerInputByte * static_cast<double>(fs::file_size(input))) + kFixedBytes;
        EXPECT_LE(run.peakBytes, bound) << what << ": peak " << (run.peakBytes >> 20) << " MiB";
    }

    fs::path m_Dir;
};

TEST_F(HostileFiles, EveryCommandRefusesThemWithinTheMemoryBound)
{
    const std::string nodes = "name;lat;lon;serial\nA;47,1;8,5;1\nB;47,2;8,6;2\n";
    std::ofstream(path("nodes.csv")) << nodes;
    ASSERT_EQ(runTool({"import-nodes", path("nodes.csv"), "--output", path("good.rfp")}, m_Dir).status, 0);
    std::ofstream(path("good.csv")) << "2;1;1/128;\n1;0;\n";

    const Hostile cases[] = {
        {"claimed metadata keys in a sparse 64 MiB file", "keys.rfp",
         [](const fs::path& p) {
             writeSparse(p, networkHead(1) + firstNodeUpToMetadata() + counts({0x3FFFFFFF}), 64u << 20);
         },
         2, "metadata key count"},
        {"16 MiB of empty metadata keys", "emptykeys.rfp",
         [](const fs::path& p) {
             writeSparse(p, networkHead(1) + firstNodeUpToMetadata() + counts({(15u << 20) / kScale}),
                         (16u << 20) / kScale);
         },
         2, "metadata key count"},
        {"metadata pairs with short distinct keys", "pairs.rfp",
         [](const fs::path& p) {
             const std::uint32_t pairs = (1u << 20) / kScale;
             CArchiveWriter a;
             a.writeBytes(networkHead(1) + firstNodeUpToMetadata() + counts({0, pairs + 1}));
             for (std::uint32_t i = 0; i < pairs; ++i) {
                 const char key[] = {static_cast<char>(i), static_cast<char>(i >> 8),
                                     static_cast<char>(i >> 16)};
                 a.writeString(std::string_view(key, 3));
                 a.writeString("");
             }
             std::ofstream(p, std::ios::binary) << a.bytes();
         },
         2, "metadata entry key"},
        {"a node count far beyond the file", "nodes.rfp",
         [](const fs::path& p) { writeSparse(p, networkHead(0xFFFFFFF0u), 4096); }, 2, "node count"},
        {"version header at 1.0", "old.rfp",
         [](const fs::path& p) {
             CArchiveWriter a;
             a.writeString("Velora Version :1.00.0.0");
             a.writeInt32(0);
             writeSparse(p, a.bytes(), 128);
         },
         2, "version header"},
        {"version header at 0.5", "older.rfp",
         [](const fs::path& p) {
             CArchiveWriter a;
             a.writeString("Velora Version :0.5");
             writeSparse(p, a.bytes(), 128);
         },
         2, "names version 0.5"},
        {"results table claiming four billion rows", "claimed.rfr",
         [](const fs::path& p) {
             writeSparse(p, resultsHead(64u << 20) + "ARMA_FLD_BIN\n4000000000\n2\n", (64u << 20) + 40);
         },
         2, "results table"},
        {"results table of half a million empty cells", "cells.rfr",
         [](const fs::path& p) {
             std::string block = "ARMA_FLD_BIN\n262144\n2\n";
             for (int i = 0; i < 2 * 262144; ++i)
                 block += "ARMA_MAT_BIN_FN008\n0 0\n";
             std::ofstream(p, std::ios::binary)
                 << resultsHead(static_cast<std::uint32_t>(block.size())) << block;
         },
         2, "network name"},
    };
    for (const Hostile& c : cases) {
        const std::string input = path(c.file);
        c.make(input);
        for (const auto& command : commandsOn(input)) {
            const std::string what = std::string(c.name) + ", " + command[0];
            const ChildRun run = runTool(command, m_Dir);
            EXPECT_EQ(run.status, c.status) << what << "\n" << run.err;
            EXPECT_NE(run.err.find(c.message), std::string::npos) << what << "\n" << run.err;
            EXPECT_NE(run.err.find(c.file), std::string::npos) << what << "\n" << run.err;
            expectBounded(run, input, what);
        }
        fs::remove(input);
    }
}

TEST_F(HostileFiles, EmptyNodeSlotsAreNoNodes)
{
    // 2 million empty slots and one node: every command passes over the slots.
    std::ofstream(path("slots.rfp"), std::ios::binary)
        << networkHead(2'000'001) << std::string(2 * 2'000'000, '\0') << firstNodeUpToMetadata()
        << counts({0, 0});
    std::ofstream(path("good.csv")) << "1;0;\n";

    ChildRun run = runTool({"export-metadata", path("slots.rfp"), "--output", path("MDout.txt")}, m_Dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("the metadata of 1 nodes"), std::string::npos) << run.out;
    expectBounded(run, path("slots.rfp"), "export-metadata");
    const std::string exported = slurp(path("MDout.txt"));
    EXPECT_EQ(std::count(exported.begin(), exported.end(), '\n'), 2); // the header and node A
    run = runTool({"inspect", path("slots.rfp")}, m_Dir);
    EXPECT_NE(run.out.find("1 nodes and 2000000 empty slots"), std::string::npos) << run.out;
    run = runTool({"simulate", path("slots.rfp"), "--first-node"}, m_Dir);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("has empty node slots"), std::string::npos) << run.err;
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"inspect", path("slots.rfp")},
          {"di", path("slots.rfp"), path("good.csv")},
          {"export-coordinates", path("slots.rfp"), "--output", path("coordinates.csv")}}) {
        run = runTool(command, m_Dir);
        EXPECT_EQ(run.status, 0) << command[0] << "\n" << run.err;
        expectBounded(run, path("slots.rfp"), command[0]);
    }
}

TEST_F(HostileFiles, DIFilesCostMemoryInProportionToTheirLines)
{
    // A network of 99 000 nodes made by the tool itself, and a DI-file in which every device
    // reports its parent and two neighbours.
    const int kNodes = 99'000 / static_cast<int>(kScale);
    {
        std::ofstream table(path("nodes.csv"));
        table << "name;lat;lon;serial\n";
        for (int i = 1; i <= kNodes; ++i)
            table << "N" << i << ';' << 47.0 + i * 1e-5 << ';' << 8.0 + (i % 300) * 1e-4 << ';' << i << '\n';
        std::ofstream di(path("big.csv"));
        di << "1;0;\n";
        for (int i = 2; i <= kNodes; ++i)
            di << i << ';' << i / 2 << ';' << i / 2 << "/160;" << i - 1 << "/300;\n";
    }
    ASSERT_EQ(runTool({"import-nodes", path("nodes.csv"), "--output", path("big.rfp")}, m_Dir).status, 0);
    ChildRun run = runTool({"di", path("big.rfp"), path("big.csv"), "--json"}, m_Dir);
    EXPECT_EQ(run.status, 0) << run.err;
    expectBounded(run, path("big.rfp"), "di on 99 000 nodes");

    // Empty lines after one device of the network, and one line of a hundred megabytes of ";".
    const struct {
        const char* file;
        std::uintmax_t size;
        std::string head;
        char fill;
    } texts[] = {{"empty.csv", (64u << 20) / kScale, "2;1;\n", '\n'},
                 {"long.csv", (100u << 20) / kScale, "2;1;", ';'}};
    for (const auto& t : texts) {
        std::string text = t.head;
        text.resize(t.size, t.fill);
        std::ofstream(path(t.file), std::ios::binary) << text;
        std::ofstream(path("two.csv")) << "name;lat;lon;serial\nA;47,1;8,5;1\nB;47,2;8,6;2\n";
        ASSERT_EQ(runTool({"import-nodes", path("two.csv"), "--output", path("two.rfp")}, m_Dir).status, 0);
        run = runTool({"di", path("two.rfp"), path(t.file)}, m_Dir);
        EXPECT_EQ(run.status, 0) << t.file << "\n" << run.err;
        expectBounded(run, path(t.file), t.file);
    }
}

TEST_F(HostileFiles, JsonIsReadInTimeAndMemoryInProportionToIt)
{
    std::ofstream(path("nodes.csv")) << "name;lat;lon\nA;47,1;8,5\nB;47,2;8,6\n";
    ASSERT_EQ(runTool({"import-nodes", path("nodes.csv"), "--output", path("good.rfp")}, m_Dir).status, 0);
    // The text `open`, then `item` (with a comma after each but the last), then `close`: at most `size`.
    const auto repeated = [](const std::string& open, const std::function<std::string(int)>& item,
                             std::size_t size, const std::string& close) {
        std::string text = open;
        for (int i = 0; text.size() + close.size() + 16 < size; ++i)
            text += (i ? "," : "") + item(i);
        return text + close;
    };
    const auto same = [](const char* item) { return [item](int) { return std::string(item); }; };
    const std::size_t calibration = 1u << 20, table = (16u << 20) / kScale;
    const std::string collection = R"({"type":"FeatureCollection","features":[)";
    const struct {
        const char* file;
        std::string text;
        const char* message;
    } cases[] = {
        {"objects.calibration.json", repeated(R"({"x":[)", same("{}"), calibration, "]}"), "parameters"},
        {"keys.calibration.json",
         repeated(
             "{", [](int i) { return "\"" + std::to_string(i) + "\":0"; }, calibration, "}"),
         "parameters"},
        {"objects.geojson", repeated(collection, same("{}"), table, "]}"),
         "more than"}, // objects or features
        {"numbers.geojson", repeated(collection, same("0"), table, "]}"), "features"},
        {"keys.geojson",
         repeated(
             collection
                 + R"({"type":"Feature","geometry":{"type":"Point","coordinates":[8,47]},"properties":{)",
             [](int i) { return "\"" + std::to_string(i) + "\":0"; }, table, "}}]}"),
         "left out"},
    };
    for (const auto& c : cases) {
        std::ofstream(path(c.file), std::ios::binary) << c.text;
        const bool isCalibration = std::string_view(c.file).ends_with(".calibration.json");
        const auto start = std::chrono::steady_clock::now();
        const ChildRun run =
            isCalibration ? runTool(
                {"simulate", path("good.rfp"), "--first-node", "--calibration", path(c.file)}, m_Dir)
                          : runTool({"import-nodes", path(c.file), "--output", path("out.rfp")}, m_Dir);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_NE((run.err + run.out).find(c.message), std::string::npos) << c.file << "\n" << run.err;
        if (kMeasuresMemory) {
            EXPECT_LT(seconds, 6.0) << c.file; // a loaded machine; the quadratic reader took minutes
        }
        expectBounded(run, path(c.file), c.file);
    }
}

TEST_F(HostileFiles, RunningOutOfMemoryNamesTheOffsetAndField)
{
    if (!kMeasuresMemory)
        GTEST_SKIP() << "the sanitizer needs more address space than the limit";
    // 400 000 plain nodes: a valid project that needs more memory than the limit allows.
    constexpr std::uint32_t kNodes = 400'000;
    std::string bytes = networkHead(kNodes) + firstNodeUpToMetadata() + counts({0, 0});
    const std::string later = "\x01\x80" + firstNodeUpToMetadata().substr(18) + counts({0, 0});
    for (std::uint32_t i = 1; i < kNodes; ++i)
        bytes += later;
    std::ofstream(path("many.rfp"), std::ios::binary) << bytes;
    ASSERT_EQ(runTool({"inspect", path("many.rfp")}, m_Dir).status, 0);
    // The program maps about 230 MiB of libraries (GDAL's among them) before it reads a byte.
    const ChildRun run = runTool({"inspect", path("many.rfp")}, m_Dir, rlim_t{384} << 20);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("many.rfp: byte "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("not enough memory for the "), std::string::npos) << run.err;
}

TEST_F(HostileFiles, FiftyRunsUnderATightAddressSpaceAllEnd)
{
    if (!kMeasuresMemory)
        GTEST_SKIP() << "the sanitizer needs more address space than the limit";
    // The BLAS library would start a thread per core, each with a large buffer, at load time.
    const std::string project = std::string(VELORA_SOURCE_DIR) + "/examples/town.rfp";
    for (int i = 0; i < 50; ++i) {
        const ChildRun run = runTool({"inspect", project}, m_Dir, rlim_t{1} << 30, 20);
        ASSERT_EQ(run.status, 0) << "run " << i << "\n" << run.err;
    }
}

} // namespace
