/*
 * Produces the version text at the front of a file and works out from it which version a file has.
 * probeFileVersion takes the number from the raw bytes, and skipVersionHeader uses such a number
 * to decide whether the reader must pass over a header string before the contents.
 */
#include "model/versionheader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

#include "model/archive.h"
#include "version.h"

std::string GetProgramVersion()
{
    char text[64];
    // Two digits for the minor number keep versions in order when read as decimals: 1.02 is below
    // 1.10, while 1.2 would be above it.
    std::snprintf(text, sizeof text, "%d.%02d.%d.%d", VELORA_VERSION_MAJOR, VELORA_VERSION_MINOR,
                  VELORA_VERSION_PATCH, VELORA_VERSION_TWEAK);
    return text;
}

double ParseVersionNumber(std::string_view text)
{
    std::string copy(text);
    std::replace(copy.begin(), copy.end(), ',', '.');
    const char* p = copy.c_str();
    const char* end = p + copy.size();
    while (p < end && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    // Only a decimal number counts: no "inf", "nan" or hexadecimal forms, independent of the locale.
    if (p == end || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.'))
        return 0.0;
    double value = 0.0;
    if (std::from_chars(p, end, value, std::chars_format::general).ec != std::errc())
        return 0.0;
    return negative ? -value : value;
}

std::string versionHeaderText()
{
    return "Velora Version :" + GetProgramVersion();
}

void writeVersionHeader(CArchiveWriter& archive)
{
    archive.writeString(versionHeaderText());
}

double probeFileVersion(std::string_view fileBytes)
{
    if (fileBytes.size() <= 72)
        return ParseVersionNumber(GetProgramVersion());
    std::string_view text = fileBytes.substr(0, 70);
    text = text.substr(0, std::min(text.size(), text.find('\0')));
    const std::size_t p = text.find("Version");
    if (p == std::string_view::npos)
        return 1.0;
    return ParseVersionNumber(p + 9 <= text.size() ? text.substr(p + 9) : std::string_view());
}

void skipVersionHeader(CArchiveReader& archive, double fileVersion)
{
    if (fileVersion > 1.0) {
        archive.readString("version header");
        return;
    }
    // Files of version 1.0 start with the network count. One that starts with a header of its own
    // names a version that carries none; its bytes would be read as a huge count.
    const std::size_t at = archive.offset();
    // The trial read runs on a copy, so `archive` itself stays at the start of the contents.
    CArchiveReader probe = archive;
    try {
        if (probe.readString("version header").find("Version") == std::string::npos)
            return;
    } catch (const ArchiveError&) {
        return;
    }
    char version[32];
    std::snprintf(version, sizeof version, "%g", fileVersion);
    archive.fail(at, "version header",
                 std::string("names version ") + version
                     + ", but only files above version 1.0 carry a header");
}
