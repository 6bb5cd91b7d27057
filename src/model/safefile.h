#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

// A file that cannot be opened, read, created or written; the message names the file and the cause.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    FileError(const std::string& message, std::string path)
        : std::runtime_error(message), m_strPath(std::move(path))
    {
    }
    // The file as it was given, when the thrower knows it.
    const std::string& path() const { return m_strPath; }

private:
    std::string m_strPath;
};

// Writes `bytes` to `path` through a temporary file in the same folder: every byte is written and
// flushed to disk before the temporary file is renamed over the target. On any failure the old file
// is left as it was, the temporary file is removed, and FileError is thrown.
// A symbolic link is followed (the file it points to is saved, the link stays); a file without write
// permission is refused, not replaced; a replaced file keeps its mode, a new one gets 0666 less the
// umask; a target that is not a regular file (a FIFO, a device) is written directly. The temporary
// file is named ".NAME.velora-tmp-XXXXXX" and locked while it is written; ones a killed save left
// behind are removed on the next save, never one that another save is still writing.
void writeFileSafely(const std::string& path, std::string_view bytes);

// Largest outside file a reader takes into memory (far above any real project or results file).
inline constexpr std::size_t kMaxInputFileBytes = std::size_t{1} << 30;

// The whole file, or standard input for "-"; throws FileError when it cannot be opened or read, or
// is larger than `maxBytes`.
std::string readFileBytes(const std::string& path, std::size_t maxBytes = kMaxInputFileBytes);

// The final component of a path (after the last '/' or '\').
std::string fileNameOf(const std::string& path);
