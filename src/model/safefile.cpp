#include "model/safefile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Names a temporary file ".NAME.velora-tmp-" plus this many letters or digits.
constexpr std::string_view kTempMarker = ".velora-tmp-";
constexpr std::size_t kTempSuffixLength = 6;
constexpr std::string_view kSuffixLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string describeErrno(const std::string& what, const std::string& path)
{
    return what + " \"" + path + "\": " + std::strerror(errno);
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The file a chain of symbolic links ends at, so that saving through a link updates the real file and
// leaves the link in place. For a file that does not exist yet the links are followed by hand: the
// last one names the file to create.
fs::path followLinks(const std::string& path, bool exists)
{
    std::error_code ec;
    if (exists) {
        fs::path real = fs::canonical(path, ec);
        if (ec)
            throw FileError("cannot follow the link \"" + path + "\": " + ec.message(), path);
        return real;
    }
    fs::path file(path);
    for (int hops = 0; hops < 40; ++hops) {
        if (!fs::is_symlink(fs::symlink_status(file, ec)))
            return file;
        const fs::path link = fs::read_symlink(file, ec);
        if (ec)
            throw FileError("cannot follow the link \"" + path + "\": " + ec.message(), path);
        file = link.is_absolute() ? link : file.parent_path() / link;
    }
    throw FileError("cannot follow the link \"" + path + "\": too many levels of symbolic links", path);
}

bool isTempNameOf(const std::string& name, const std::string& prefix)
{
    if (name.size() != prefix.size() + kTempSuffixLength || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    return name.find_first_not_of(kSuffixLetters, prefix.size()) == std::string::npos;
}

// A temporary file is locked by the save that writes it until it is renamed, so only files no save
// holds are cleared: those a killed save left behind. The file unlinked is the one locked (checked by
// inode), not a new one that took its name meanwhile.
void removeIfAbandoned(const fs::path& temp)
{
    int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0 && errno == EACCES)
        fd = ::open(temp.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return;
    struct stat held {
    }, named{};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode)
        && ::lstat(temp.c_str(), &named) == 0 && named.st_ino == held.st_ino && named.st_dev == held.st_dev)
        ::unlink(temp.c_str());
    ::close(fd);
}

// Removes the temporary files an interrupted save of the same target left behind.
void removeStaleTempFiles(const fs::path& folder, const std::string& prefix)
{
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (isTempNameOf(it->path().filename().string(), prefix))
            removeIfAbandoned(it->path());
    }
}

// Creates a new temporary file with `mode` (which the umask narrows) and locks it; returns its
// descriptor. A file that another save cleared before it was locked is given up for a new one.
int createTempFile(std::string& temp, const std::string& prefix, const fs::path& folder, mode_t mode)
{
    static thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> letter(0, kSuffixLetters.size() - 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix;
        for (std::size_t i = 0; i < kTempSuffixLength; ++i)
            name += kSuffixLetters[letter(random)];
        temp = (folder / name).string();
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return fd;
        struct stat created {};
        // A folder without locks (some network file systems) still gets its file written.
        const bool locked = ::flock(fd, LOCK_EX) == 0 || errno == ENOLCK || errno == EOPNOTSUPP;
        if (locked && ::fstat(fd, &created) == 0 && created.st_nlink > 0)
            return fd;
        ::close(fd);
    }
    return -1;
}

// A FIFO, a device or the like: the bytes go straight into it.
void writeDirectly(const std::string& path, std::string_view bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        throw FileError(describeErrno("cannot open", path), path);
    const bool ok = writeAll(fd, bytes);
    const int savedErrno = errno;
    if (::close(fd) != 0 || !ok) {
        errno = ok ? errno : savedErrno;
        throw FileError(describeErrno("cannot write", path), path);
    }
}

} // namespace

void writeFileSafely(const std::string& path, std::string_view bytes)
{
    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    // Opened by its own name, so that links the kernel resolves itself (/dev/stdout) work too.
    if (exists && !S_ISREG(old.st_mode)) {
        writeDirectly(path, bytes);
        return;
    }
    const fs::path file = followLinks(path, exists);
    const std::string target = file.string();
    // Renaming would replace a write-protected file silently (the folder allows it); refuse instead.
    // A file without any write bit is protected even from root.
    if (exists && ((old.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0))
        throw FileError("cannot write \"" + path + "\": the file is read-only", path);

    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const std::string prefix = "." + file.filename().string() + std::string(kTempMarker);
    removeStaleTempFiles(folder, prefix);
    std::string temp;
    const int fd = createTempFile(temp, prefix, folder, 0666);
    if (fd < 0)
        throw FileError(describeErrno("cannot create a file beside", path), path);
    // A replaced file keeps its permissions, set before any of its (customer) data is written.
    const bool ok =
        (!exists || ::fchmod(fd, old.st_mode & 07777) == 0) && writeAll(fd, bytes) && ::fsync(fd) == 0;
    if (!ok) {
        std::string message = describeErrno("cannot write", path);
        ::unlink(temp.c_str());
        ::close(fd);
        throw FileError(message, path);
    }
    // Still locked while it is renamed, so that a save beside it does not take it for a stale one.
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        std::string message = describeErrno("cannot replace", path);
        ::unlink(temp.c_str());
        ::close(fd);
        throw FileError(message, path);
    }
    ::close(fd);
    // Make the rename itself durable; a folder that cannot be synced does not undo the save.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

std::string readFileBytes(const std::string& path, std::size_t maxBytes)
{
    const bool standardInput = path == "-";
    std::FILE* file = standardInput ? stdin : std::fopen(path.c_str(), "rb");
    if (!file)
        throw FileError(describeErrno("cannot open", path), path);
    const auto close = [&] {
        if (!standardInput)
            std::fclose(file);
    };
    std::string bytes;
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        if (bytes.size() + got > maxBytes) {
            close();
            throw FileError("\"" + path + "\" is larger than " + std::to_string(maxBytes) + " bytes", path);
        }
        bytes.append(buffer, got);
    }
    const bool failed = std::ferror(file) != 0;
    close();
    if (failed)
        throw FileError("cannot read \"" + path + "\"", path);
    return bytes;
}

std::string fileNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
