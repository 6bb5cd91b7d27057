/*
 * Reads and writes little-endian numbers, counts and length-prefixed strings in one common layout.
 * Reads go through take, which checks the length, advances the offset and remembers the field name
 * for error messages; failures end in fail, which throws. Counts and string lengths use short
 * forms with escape values that announce a longer form, so reader and writer must agree on each
 * limit. The writer simply appends to one string.
 */
#include "model/archive.h"

#include <bit>
#include <cstring>

#include "model/codepage.h"

namespace {

// T must be unsigned. Shifting makes the result independent of the machine's byte order: 34 12
// gives 0x1234. The step through unsigned char keeps bytes from 0x80 up from spreading a sign into
// the higher bits.
template <typename T> T fromLittleEndian(const char* p)
{
    T value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        value |= static_cast<T>(static_cast<unsigned char>(p[i])) << (8 * i);
    return value;
}

template <typename T> void appendLittleEndian(std::string& out, T value)
{
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// UTF-16LE code units to Windows-1252; unpaired surrogates become '?'.
std::string utf16ToCp1252(std::string_view units)
{
    std::string out;
    const std::size_t n = units.size() / 2;
    for (std::size_t i = 0; i < n; ++i) {
        char32_t unit = fromLittleEndian<std::uint16_t>(units.data() + 2 * i);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < n) {
            char32_t low = fromLittleEndian<std::uint16_t>(units.data() + 2 * (i + 1));
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // A pair yields one character and uses up both units: D83D DE00 gives 0x10000 +
                // 0xF400 + 0x200 = 0x1F600.
                out += codePointToCp1252(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        // After a high surrogate without its partner only that unit is replaced; the next one is
        // looked at on its own.
        out += (unit >= 0xD800 && unit <= 0xDFFF) ? '?' : codePointToCp1252(unit);
    }
    return out;
}

} // namespace

ArchiveError::ArchiveError(const std::string& fileName, std::size_t offset, const std::string& field,
                           const std::string& problem)
    : std::runtime_error(fileName + ": byte " + std::to_string(offset) + ", " + field + ": " + problem),
      m_strFileName(fileName), m_nOffset(offset), m_strField(field)
{
}

// A start past the end is pulled back to the end, since remaining() subtracts unsigned numbers and
// would otherwise wrap to a huge value.
CArchiveReader::CArchiveReader(std::string_view bytes, std::string fileName, std::size_t offset)
    : m_Bytes(bytes), m_strFileName(std::move(fileName)),
      m_nOffset(offset > bytes.size() ? bytes.size() : offset)
{
}

void CArchiveReader::fail(std::size_t offset, const char* field, const std::string& problem) const
{
    throw ArchiveError(m_strFileName, offset, field, problem);
}

void CArchiveReader::requireItems(std::uint64_t count, std::size_t itemSize, const char* field,
                                  std::size_t countOffset) const
{
    // Dividing avoids the overflow that count * itemSize could have: with 10 bytes left and items
    // of 4, a count of 3 is refused because 10 / 4 is 2. An item size of 0 switches the check off.
    if (itemSize != 0 && count > remaining() / itemSize)
        fail(countOffset, field,
             std::to_string(count) + " items of " + std::to_string(itemSize)
                 + " bytes run past the end of the file (" + std::to_string(remaining()) + " bytes left)");
}

void CArchiveReader::failOutOfMemory() const
{
    fail(m_nOffset, m_pLastField, std::string("not enough memory for the ") + m_pLastField);
}

const char* CArchiveReader::take(std::size_t count, const char* field)
{
    // Set before the check, so that lastField() also names a read that fails. Only the pointer is
    // kept, so the text must stay alive as long as the reader may report it; a string literal
    // does.
    m_pLastField = field;
    if (count > remaining())
        fail(m_nOffset, field,
             "needs " + std::to_string(count) + " bytes, only " + std::to_string(remaining()) + " left");
    const char* p = m_Bytes.data() + m_nOffset;
    // Moved only after the check, so a refused read leaves the offset at the start of the missing
    // bytes.
    m_nOffset += count;
    return p;
}

std::int32_t CArchiveReader::readInt32(const char* field)
{
    return static_cast<std::int32_t>(fromLittleEndian<std::uint32_t>(take(4, field)));
}

std::uint16_t CArchiveReader::readUInt16(const char* field)
{
    return fromLittleEndian<std::uint16_t>(take(2, field));
}

std::uint32_t CArchiveReader::readUInt32(const char* field)
{
    return fromLittleEndian<std::uint32_t>(take(4, field));
}

std::uint64_t CArchiveReader::readUInt64(const char* field)
{
    return fromLittleEndian<std::uint64_t>(take(8, field));
}

double CArchiveReader::readDouble(const char* field)
{
    return std::bit_cast<double>(readUInt64(field));
}

bool CArchiveReader::readBool(const char* field)
{
    return *take(1, field) != 0;
}

std::uint32_t CArchiveReader::readCount(const char* field)
{
    std::uint16_t shortCount = readUInt16(field);
    // FF FF is the escape: FF FF 00 00 01 00 reads as 65536.
    return shortCount != 0xFFFF ? shortCount : readUInt32(field);
}

std::uint32_t CArchiveReader::readCount(const char* field, std::size_t minItemBytes)
{
    // Kept from before the count is read, so that an error points at the count and not behind it.
    const std::size_t at = m_nOffset;
    const std::uint32_t count = readCount(field);
    requireItems(count, minItemBytes, field, at);
    return count;
}

// Each prefix size hands over to the next by its highest value: 05 means 5, FF 2C 01 means 300,
// and FF FF FF 70 11 01 00 means 70000. The loop runs at most twice, as a second wide marker
// throws.
std::uint64_t CArchiveReader::readStringLength(const char* field, bool& wide)
{
    wide = false;
    for (;;) {
        auto length = static_cast<unsigned char>(*take(1, field));
        if (length < 0xFF)
            return length;
        std::uint16_t word = readUInt16(field);
        // The marker takes three bytes, FF FE FF, so the offset less 3 is where a repeated one
        // began.
        if (word == 0xFFFE) {
            // Wide marker: the length prefix starts over and counts 16-bit characters.
            if (wide)
                fail(m_nOffset - 3, field, "repeated wide string marker");
            wide = true;
            continue;
        }
        if (word < 0xFFFF)
            return word;
        std::uint32_t dword = readUInt32(field);
        if (dword < 0xFFFFFFFFu)
            return dword;
        return readUInt64(field);
    }
}

std::string CArchiveReader::readString(const char* field)
{
    const std::size_t start = m_nOffset;
    bool wide = false;
    std::uint64_t length = readStringLength(field, wide);
    const std::size_t charSize = wide ? 2 : 1;
    // Dividing first ensures that length * charSize below neither overflows nor loses bits in the
    // cast: 7 bytes left hold at most 3 wide characters.
    if (length > remaining() / charSize)
        fail(start, field,
             "string of " + std::to_string(length) + " characters runs past the end of the file ("
                 + std::to_string(remaining()) + " bytes left)");
    std::string_view raw(take(static_cast<std::size_t>(length) * charSize, field),
                         static_cast<std::size_t>(length) * charSize);
    return wide ? utf16ToCp1252(raw) : std::string(raw);
}

// The result views the reader's own bytes and is valid only as long as they are.
std::string_view CArchiveReader::readBytes(std::size_t count, const char* field)
{
    return std::string_view(take(count, field), count);
}

void CArchiveWriter::writeInt32(std::int32_t value)
{
    appendLittleEndian(m_Bytes, static_cast<std::uint32_t>(value));
}

void CArchiveWriter::writeUInt16(std::uint16_t value)
{
    appendLittleEndian(m_Bytes, value);
}

void CArchiveWriter::writeUInt32(std::uint32_t value)
{
    appendLittleEndian(m_Bytes, value);
}

void CArchiveWriter::writeUInt64(std::uint64_t value)
{
    appendLittleEndian(m_Bytes, value);
}

void CArchiveWriter::writeDouble(double value)
{
    writeUInt64(std::bit_cast<std::uint64_t>(value));
}

void CArchiveWriter::writeBool(bool value)
{
    m_Bytes += value ? '\x01' : '\x00';
}

void CArchiveWriter::writeCount(std::uint32_t count)
{
    // 65535 itself needs the long form, because a short FF FF would be read as the escape; it is
    // written as FF FF FF FF 00 00.
    if (count < 0xFFFF) {
        writeUInt16(static_cast<std::uint16_t>(count));
    } else {
        writeUInt16(0xFFFF);
        writeUInt32(count);
    }
}

void CArchiveWriter::writeString(std::string_view text)
{
    const std::uint64_t length = text.size();
    if (length < 0xFF) {
        m_Bytes += static_cast<char>(length);
    } else {
        m_Bytes += '\xFF';
        // The limit is one lower than for counts, because 0xFFFE in this place marks a wide
        // string. A length of 65534 is therefore written as FF FF FF FE FF 00 00.
        if (length < 0xFFFE) {
            writeUInt16(static_cast<std::uint16_t>(length));
        } else {
            writeUInt16(0xFFFF);
            if (length < 0xFFFFFFFFu) {
                writeUInt32(static_cast<std::uint32_t>(length));
            } else {
                writeUInt32(0xFFFFFFFFu);
                writeUInt64(length);
            }
        }
    }
    // The text is appended unconverted, and the prefix counts its bytes.
    m_Bytes.append(text);
}

void CArchiveWriter::writeBytes(std::string_view bytes)
{
    m_Bytes.append(bytes);
}
