/*
 * Exercises saving and reading on a real file system. Each test saves through writeFileSafely in a
 * temporary folder, then looks at the file's bytes, its mode or the number of folder entries; that
 * count reveals temporary files left behind. Failures are provoked with folder permissions, a file
 * size limit and missing folders, while links, pipes, leftovers and two competing threads cover
 * the special cases. The umask and the size limit apply to the whole process and are put back
 * before the resulting files are examined.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "model/safefile.h"

namespace fs = std::filesystem;

namespace {

struct TempDir {
    fs::path path;
    TempDir()
    {
        // mkdtemp replaces the six X characters in place, so it needs the string's own writable
        // buffer, and it creates the folder with access for the owner alone.
        std::string templ = (fs::temp_directory_path() / "velora-safefile-XXXXXX").string();
        path = ::mkdtemp(templ.data());
    }
    ~TempDir()
    {
        std::error_code ec;
        // A test may have taken write permission from the folder, and remove_all could not delete
        // its entries then. The error code overloads keep a failed cleanup from throwing out of
        // the destructor.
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
    // The length is given because the text holds a zero byte: 3 + 1 + 5 = 9 bytes. Built from the
    // literal alone, the string would end after "new".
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
    // Without write permission on the folder no temporary file can be created in it, although the
    // target itself stays writable.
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
    // Passing the limit raises SIGXFSZ, which ends the process by default; ignored, it leaves the
    // write to fail with an error.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Lowering the soft limit alone allows an unprivileged process to raise it again afterwards.
    // The 100000 bytes saved below exceed these 4096.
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
    // The limit is inclusive: 100 bytes are refused at 99 and read at 100.
    EXPECT_THROW(readFileBytes(target, 99), FileError);
    EXPECT_EQ(readFileBytes(target, 100).size(), 100u);
    // Slash and backslash both end a folder part, so the backslash here is not kept in the name.
    EXPECT_EQ(fileNameOf("/a/b\\c.rfr"), "c.rfr");
}

TEST(SafeFile, SavingThroughLinksWritesTheFileTheyPointTo)
{
    TempDir dir;
    const fs::path real = dir.path / "real.rfp";
    writeFileSafely(real.string(), "old");
    // A relative link is resolved against the link's own folder, not the working directory;
    // chain.rfp adds a second, absolute step.
    fs::create_symlink("real.rfp", dir.path / "relative.rfp");
    fs::create_symlink(dir.path / "relative.rfp", dir.path / "chain.rfp");
    writeFileSafely((dir.path / "chain.rfp").string(), "new");
    EXPECT_EQ(slurp(real), "new");
    EXPECT_TRUE(fs::is_symlink(dir.path / "relative.rfp"));
    EXPECT_TRUE(fs::is_symlink(dir.path / "chain.rfp"));
    // A link to a file not written yet creates that file.
    fs::create_directory(dir.path / "sub");
    fs::create_symlink("sub/later.rfp", dir.path / "dangling.rfp");
    writeFileSafely((dir.path / "dangling.rfp").string(), "first");
    EXPECT_EQ(slurp(dir.path / "sub" / "later.rfp"), "first");
    EXPECT_TRUE(fs::is_symlink(dir.path / "dangling.rfp"));
    // The five are real.rfp, relative.rfp, chain.rfp, dangling.rfp and sub; a temporary file
    // beside a link or its target would raise a count.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 5);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path / "sub"), fs::directory_iterator()), 1);
}

TEST(SafeFile, ReadOnlyFileIsRefusedNotReplaced)
{
    // Judged by the mode bits, so that root (who may write anything) is refused as well.
    TempDir dir;
    const fs::path target = dir.path / "plan.rfp";
    writeFileSafely(target.string(), "old project");
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    try {
        writeFileSafely(target.string(), "new project");
        FAIL() << "a read-only file was replaced";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("read-only"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(target.string()), std::string::npos) << e.what();
    }
    EXPECT_EQ(slurp(target), "old project");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms(0444));
}

TEST(SafeFile, NewFilesFollowTheUmaskAndReplacedFilesKeepTheirMode)
{
    struct Case {
        mode_t umask;
        mode_t oldMode; // 0: no file yet
        mode_t expected;
    };
    // New files get 0666 without the umask bits: 027 gives 0640. Replaced ones keep the old mode
    // even where the umask would clear bits, as 0664 under 077 shows.
    const Case cases[] = {{022, 0, 0644},    {077, 0, 0600},    {027, 0, 0640},
                          {022, 0600, 0600}, {077, 0664, 0664}, {0, 0640, 0640}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << "umask " << c.umask << ", old mode " << c.oldMode);
        TempDir dir;
        const std::string target = (dir.path / "plan.rfp").string();
        if (c.oldMode != 0) {
            writeFileSafely(target, "old");
            ::chmod(target.c_str(), c.oldMode);
        }
        const mode_t saved = ::umask(c.umask);
        writeFileSafely(target, "customer data");
        ::umask(saved);
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        // The mask 07777 includes the setuid, setgid and sticky bits, so a stray one fails the
        // comparison.
        EXPECT_EQ(st.st_mode & 07777, c.expected);
    }
}

TEST(SafeFile, FifoIsWrittenDirectly)
{
    TempDir dir;
    const std::string fifo = (dir.path / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reading end is open before the save, so the save's open does not wait for a reader.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    writeFileSafely(fifo, "streamed");
    char buffer[64] = {};
    const ssize_t got = ::read(reader, buffer, sizeof buffer);
    ::close(reader);
    EXPECT_EQ(std::string(buffer, got > 0 ? static_cast<std::size_t>(got) : 0), "streamed");
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);

    // A pipe reached through a link only the kernel resolves, as /dev/stdout is in a shell pipeline.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string link = "/proc/self/fd/" + std::to_string(ends[1]);
    if (fs::exists(link)) {
        writeFileSafely(link, "piped");
        const ssize_t piped = ::read(ends[0], buffer, sizeof buffer);
        EXPECT_EQ(std::string(buffer, piped > 0 ? static_cast<std::size_t>(piped) : 0), "piped");
    }
    ::close(ends[0]);
    ::close(ends[1]);
}

TEST(SafeFile, StaleTemporaryFilesOfTheSameTargetAreCleared)
{
    TempDir dir;
    const auto touch = [&](const std::string& name) { std::ofstream(dir.path / name) << "left over"; };
    // A leftover is recognised by a leading dot, the target's name, the marker and exactly six
    // characters. The names in kept each miss a part: another target, a seventh character, no dot,
    // or no marker at all.
    const std::vector<std::string> stale = {".plan.rfp.velora-tmp-Ab12Cd", ".plan.rfp.velora-tmp-zz99ZZ"};
    const std::vector<std::string> kept = {".other.rfp.velora-tmp-Ab12Cd", ".plan.rfp.velora-tmp-Ab12Cd7",
                                           "plan.rfp.velora-tmp-Ab12Cd", "plan.rfp.bak"};
    for (const auto& name : stale)
        touch(name);
    for (const auto& name : kept)
        touch(name);
    writeFileSafely((dir.path / "plan.rfp").string(), "saved");
    for (const auto& name : stale)
        EXPECT_FALSE(fs::exists(dir.path / name)) << name;
    for (const auto& name : kept)
        EXPECT_TRUE(fs::exists(dir.path / name)) << name;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 5);
}

TEST(SafeFile, SavesAtTheSameTimeLeaveEachOtherAlone)
{
    TempDir dir;
    const std::string target = (dir.path / "plan.rfp").string();
    // A temporary file that a save is still writing (it holds the lock) is no stale one.
    const fs::path live = dir.path / ".plan.rfp.velora-tmp-Live00";
    // flock locks belong to the open file description, so a lock held here also conflicts with a
    // descriptor that the save opens in the same process.
    const int held = ::open(live.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    writeFileSafely(target, "first");
    EXPECT_TRUE(fs::exists(live));
    ::close(held);

    const std::string a(100000, 'a'), b(100000, 'b');
    std::atomic<int> failures{0};
    const auto saves = [&](const std::string& bytes) {
        for (int i = 0; i < 200; ++i) {
            try {
                writeFileSafely(target, bytes);
            } catch (const FileError&) {
                ++failures;
            }
        }
    };
    // The threads work on copies of a and b, but the lambda refers to target and failures, so both
    // joins must come before the results are read.
    std::thread first(saves, a), second(saves, b);
    first.join();
    second.join();
    EXPECT_EQ(failures, 0);
    const std::string saved = slurp(target);
    // Whichever save finished last wins, but the file must be one complete version, never a
    // mixture.
    EXPECT_TRUE(saved == a || saved == b);
    // Only the target is left; the abandoned file went with the first of these saves.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}
