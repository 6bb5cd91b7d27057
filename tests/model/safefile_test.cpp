#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/safefile.h"

namespace fs = std::filesystem;

namespace {

struct TempDir {
    fs::path path;
    TempDir()
    {
        std::string templ = (fs::temp_directory_path() / "velora-safefile-XXXXXX").string();
        path = ::mkdtemp(templ.data());
    }
    ~TempDir()
    {
        std::error_code ec;
        fs::permissions(path, fs::perms::owner_all, ec);
        fs::remove_all(path, ec);
    }
};

std::string slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST(SafeFile, WritesAndReplaces)
{
    TempDir dir;
    const std::string target = (dir.path / "plan.rfp").string();
    writeFileSafely(target, "old");
    writeFileSafely(target, std::string("new\0bytes", 9));
    EXPECT_EQ(readFileBytes(target), std::string("new\0bytes", 9));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

TEST(SafeFile, FailedWriteLeavesOldFileAndNoPartialFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root ignores folder permissions";
    TempDir dir;
    const std::string target = (dir.path / "plan.rfp").string();
    writeFileSafely(target, "old project");
    fs::permissions(dir.path, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_THROW(writeFileSafely(target, "new project"), FileError);
    fs::permissions(dir.path, fs::perms::owner_all);
    EXPECT_EQ(slurp(target), "old project");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

TEST(SafeFile, WriteFailingMidwayLeavesOldFileAndNoPartialFile)
{
    // A file size limit makes the write fail after part of the bytes went out, as a full disk does.
    TempDir dir;
    const std::string target = (dir.path / "plan.rfp").string();
    writeFileSafely(target, "old project");
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_THROW(writeFileSafely(target, std::string(100000, 'n')), FileError);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(slurp(target), "old project");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
    EXPECT_THROW(writeFileSafely((dir.path / "missing" / "plan.rfp").string(), "x"), FileError);
}

TEST(SafeFile, ReadingRefusesMissingAndOversizedFiles)
{
    TempDir dir;
    EXPECT_THROW(readFileBytes((dir.path / "none.rfp").string()), FileError);
    const std::string target = (dir.path / "big.rfp").string();
    writeFileSafely(target, std::string(100, 'x'));
    EXPECT_THROW(readFileBytes(target, 99), FileError);
    EXPECT_EQ(readFileBytes(target, 100).size(), 100u);
    EXPECT_EQ(fileNameOf("/a/b\\c.rfr"), "c.rfr");
}
