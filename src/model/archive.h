#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

// A file that lies about its own contents (a length past its end, a rejected tag, a wrong header).
// The message names the file, the byte offset and the field, so a planner can report it.
class ArchiveError : public std::runtime_error {
public:
    ArchiveError(const std::string& fileName, std::size_t offset, const std::string& field,
                 const std::string& problem);
    const std::string& fileName() const { return m_strFileName; }
    std::size_t offset() const { return m_nOffset; }
    const std::string& field() const { return m_strField; }

private:
    std::string m_strFileName;
    std::size_t m_nOffset;
    std::string m_strField;
};

// Reads the little-endian primitives of the project and results files from bytes in memory.
// Every length and count is checked against the bytes that remain before anything is read or
// allocated; running past the end throws ArchiveError.
class CArchiveReader {
public:
    CArchiveReader(std::string_view bytes, std::string fileName, std::size_t offset = 0);
    // The reader only views the bytes: a temporary string would be gone before the first read.
    CArchiveReader(std::string&& bytes, std::string fileName, std::size_t offset = 0) = delete;

    std::int32_t readInt32(const char* field);
    std::uint16_t readUInt16(const char* field);
    std::uint32_t readUInt32(const char* field);
    std::uint64_t readUInt64(const char* field);
    double readDouble(const char* field);
    // Any non-zero byte reads as true.
    bool readBool(const char* field);
    // A uint16 below 0xFFFF, else 0xFFFF and a uint32.
    std::uint32_t readCount(const char* field);
    // An archive count of items that take at least `minItemBytes` each; throws when that many
    // cannot follow in the bytes left.
    std::uint32_t readCount(const char* field, std::size_t minItemBytes);
    // An 8-bit string in any of the length-prefix forms, or a UTF-16LE string (marker 0xFF 0xFFFE)
    // converted to Windows-1252.
    std::string readString(const char* field);
    std::string_view readBytes(std::size_t count, const char* field);

    // Throws unless `count` items of `itemSize` bytes each can still follow; the error names the
    // count's own position `countOffset`.
    void requireItems(std::uint64_t count, std::size_t itemSize, const char* field,
                      std::size_t countOffset) const;
    [[noreturn]] void fail(std::size_t offset, const char* field, const std::string& problem) const;

    std::size_t offset() const { return m_nOffset; }
    std::size_t remaining() const { return m_Bytes.size() - m_nOffset; }
    const std::string& fileName() const { return m_strFileName; }
    // The field of the last read, which is the one whose item is being built after it.
    const char* lastField() const { return m_pLastField; }

    // Runs `read` on this reader; running out of memory inside it becomes an ArchiveError at the
    // current offset that names the field being read ("not enough memory for ...").
    template <typename Read> decltype(auto) guarded(Read&& read)
    {
        try {
            return read();
        } catch (const std::bad_alloc&) {
            failOutOfMemory();
        }
    }
    [[noreturn]] void failOutOfMemory() const;

private:
    std::uint64_t readStringLength(const char* field, bool& wide);
    const char* take(std::size_t count, const char* field);

    std::string_view m_Bytes;
    std::string m_strFileName;
    std::size_t m_nOffset;
    const char* m_pLastField = "file";
};

// Builds the bytes of a file with the same primitives; strings are written in the 8-bit form only,
// so that a file read and written again comes out byte for byte.
class CArchiveWriter {
public:
    void writeInt32(std::int32_t value);
    void writeUInt16(std::uint16_t value);
    void writeUInt32(std::uint32_t value);
    void writeUInt64(std::uint64_t value);
    void writeDouble(double value);
    void writeBool(bool value);
    void writeCount(std::uint32_t count);
    void writeString(std::string_view text);
    void writeBytes(std::string_view bytes);

    const std::string& bytes() const { return m_Bytes; }

private:
    std::string m_Bytes;
};
