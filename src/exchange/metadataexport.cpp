/*
 * Turns a network's nodes into rows of tab-separated text and settles the name of the file that
 * takes them. Stored values first lose the separators they were packed with, then each passes
 * through one cell writer that closes it with a tab. The whole text is built in memory before the
 * file is written. The name helpers work apart from this: one gives a rejection code, one words
 * it, one completes a confirmed path.
 */
#include "exchange/metadataexport.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "model/metadataob.h"
#include "model/network.h"
#include "model/safefile.h"
#include "model/visibletext.h"
#include "strings/stringids.h"

namespace {

constexpr std::string_view kHeader = "#NodeName\t#Serial\t#Client\t#Details\t#Contact\n";
constexpr std::size_t kMaxBaseLength = 11;

std::string replaced(std::string text, char from, char to)
{
    std::replace(text.begin(), text.end(), from, to);
    return text;
}

// A value as the tab-separated file can hold it: a break or tab would start a new field or line,
// so it becomes a blank; other control characters (ESC, BEL, NUL) are shown as "\xNN".
std::string field(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\t' || c == '\r' || c == '\n') {
            out += ' ';
        } else if (byte < 0x20 || byte == 0x7F) {
            appendHexEscape(out, byte);
        } else {
            out += c;
        }
    }
    return out + '\t';
}

std::string upper(std::string text)
{
    // toupper is undefined for negative values, so a byte above 0x7F must go through unsigned char
    // first.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

std::string metadataExportText(const CNetwork& network)
{
    std::string text(kHeader);
    for (const auto& node : network.nodes()) {
        if (!node)
            continue;
        const CMetaDataOb& meta = node->metaData();
        text += field(node->name());
        text += field(std::to_string(node->serialNumber()));
        text += field(meta.value(kMetaKeyCustomerId));
        text += field(replaced(meta.value(kMetaKeyAddress), ';', ','));
        text += field(replaced(replaced(meta.value(kMetaKeyContacts), ';', ','), ':', ' '));
        text += '\n';
    }
    return text;
}

void exportMetadata(const CNetwork& network, const std::string& path)
{
    writeFileSafely(path, metadataExportText(network));
}

unsigned checkMetadataFileName(const std::string& typedName)
{
    std::string base = typedName;
    // The last dot decides, so "MD.a.txt" has the base "MD.a"; a name without a dot skips the
    // extension check.
    const std::size_t dot = typedName.rfind('.');
    if (dot != std::string::npos) {
        base = typedName.substr(0, dot);
        if (upper(typedName.substr(dot + 1)) != "TXT")
            return IDS_EXTMUSTBETXT;
    }
    // The prefix counts towards the limit: "md_network1" has 11 characters and passes.
    if (base.size() > kMaxBaseLength)
        return IDS_MAXMETADATAFILENAME;
    // Searching backwards from position 0 can match only at the very start.
    if (upper(base).rfind("MD", 0) != 0)
        return IDS_MUSTSTARTWITHMD;
    return 0;
}

const char* metadataFileNameFallback(unsigned rejection)
{
    switch (rejection) {
    case IDS_EXTMUSTBETXT:
        return "Extesnion must be txt";
    case IDS_MAXMETADATAFILENAME:
        return "Maximum allowed filename length (without extension) is 11 characters";
    case IDS_MUSTSTARTWITHMD:
        return "Filename must start with MD";
    default:
        return "";
    }
}

std::string confirmedSavePath(const std::string& fullPath, const std::string& extension, bool metadataMode)
{
    std::string path = fullPath;
    // Only the file name counts: a folder on the way may hold the extension in its name.
    if (fileNameOf(path).find("." + extension) == std::string::npos)
        path += "." + extension;
    if (metadataMode) {
        const std::string name = fileNameOf(path);
        // The search from the end hits the file name even when a folder bears the same name. Two
        // characters are overwritten, not inserted: "abnet.txt" becomes "MDnet.txt".
        const std::size_t at = path.rfind(name);
        if (name.size() >= 2 && at != std::string::npos) {
            path[at] = 'M';
            path[at + 1] = 'D';
        }
    }
    return path;
}
