/*
 * Turns the semicolon-separated text of a DI-file into routes, link metrics and aggregation nodes
 * given as node indices of a network, and explains why a text does not fit one. forEachDILine cuts
 * the text into lines, DILineCursor hands out the numbers of one line, and a SerialIndex turns
 * serial numbers into indices. BuildDIResult collects in file order and sorts at the end, because
 * DIResult's lookups are binary searches. findDIMismatch judges the start of a line more strictly
 * than the tolerant cursor reads it, and the message functions put its finding into words.
 */
#include "analysis/difile.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <set>

#include "analysis/serialindex.h"
#include "model/codepage.h"
#include "model/fieldchecks.h"
#include "model/network.h"
#include "model/safefile.h"
#include "model/visibletext.h"
#include "strings/localizedstring.h"

namespace {

bool isCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// atoi's reading: leading white space, an optional sign, then digits up to the first other
// character. The magnitude saturates at `limit` instead of overflowing.
long long readLeadingNumber(std::string_view text, long long limit)
{
    std::size_t i = 0;
    while (i < text.size() && isCSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    // Clamping after each digit keeps the arithmetic small: with readNumber's limit of 2^31, value
    // * 10 + 9 stays far inside long long, and further digits leave a saturated value at the
    // limit.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + (text[i] - '0'), limit);
    return negative ? -value : value;
}

// A number as atoi reads it; values beyond the range of int are clamped instead of being undefined.
std::int32_t readNumber(std::string_view text)
{
    // The limit is one above INT_MAX so that "-2147483648" keeps its full magnitude; a positive
    // 2147483648 is then clamped to 2147483647.
    const long long value = readLeadingNumber(text, static_cast<long long>(INT_MAX) + 1);
    return static_cast<std::int32_t>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// A serial number: read as atoi reads it, then taken as the node form takes it, as its 32 bits
// (3000000000 matches the node whose form shows 3000000000; -1 is 4294967295). Values beyond
// either end saturate.
std::int32_t readSerial(std::string_view text)
{
    const long long value = readLeadingNumber(text, kSerialNumberMax);
    if (value < 0)
        return static_cast<std::int32_t>(std::max(value, static_cast<long long>(INT_MIN)));
    return storedSerialNumber(static_cast<std::uint32_t>(value));
}

// Optional blanks, then at least one digit, then optional blanks up to the end of the field.
bool isNumberField(std::string_view field)
{
    // Stricter than readLeadingNumber: no sign is taken and only blanks may follow the digits, so
    // " 12 " passes while "-12", "12a" and an empty field do not.
    std::size_t i = 0;
    while (i < field.size() && isCSpace(field[i]))
        ++i;
    const std::size_t digits = i;
    while (i < field.size() && field[i] >= '0' && field[i] <= '9')
        ++i;
    if (i == digits)
        return false;
    while (i < field.size() && isCSpace(field[i]))
        ++i;
    return i == field.size();
}

// "device;parent;..." with both numbers written out; the rest is read as the format allows.
bool isDILine(std::string_view line)
{
    const std::size_t first = line.find(';');
    if (first == std::string_view::npos || !isNumberField(line.substr(0, first)))
        return false;
    const std::string_view rest = line.substr(first + 1);
    // Without a second semicolon find gives npos and substr takes the whole remainder, so "12;0"
    // passes as well as "12;0;".
    return isNumberField(rest.substr(0, rest.find(';')));
}

// A line as a message quotes it: short, and with only printable ASCII as it stands.
std::string quotedLine(std::string_view line)
{
    constexpr std::size_t kShown = 40;
    std::string text;
    // The limit counts bytes of the line, not characters of the result, so escapes can make the
    // quote longer than 40.
    for (std::size_t i = 0; i < line.size() && i < kShown; ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        if (byte >= 0x20 && byte < 0x7F) {
            text += line[i];
        } else {
            appendHexEscape(text, byte);
        }
    }
    return line.size() > kShown ? text + "..." : text;
}

// The text `id` with its "%s" replaced by `args` in order.
std::string filledText(unsigned id, const std::vector<std::string>& args)
{
    std::string text = LoadLocalizedString(id);
    std::size_t at = 0;
    for (const std::string& arg : args) {
        at = text.find("%s", at);
        // Arguments beyond the last placeholder are dropped.
        if (at == std::string::npos)
            break;
        text.replace(at, 2, arg);
        // Resuming behind the inserted text keeps a "%s" inside an argument, such as a file name,
        // from being taken for the next placeholder.
        at += arg.size();
    }
    return text;
}

bool samePair(const DIReportedMetric& a, const DIReportedMetric& b)
{
    return a.from == b.from && a.to == b.to;
}

// Sorts the reports by pair and keeps the last report of each pair.
void keepLatestReports(std::vector<DIReportedMetric>& metrics)
{
    // Stability matters: reports of the same pair stay in file order, so the last of each run is
    // the latest.
    std::stable_sort(metrics.begin(), metrics.end(),
                     [](const DIReportedMetric& a, const DIReportedMetric& b) {
                         return std::make_pair(a.from, a.to) < std::make_pair(b.from, b.to);
                     });
    std::size_t kept = 0;
    // Compacts in place; `kept` never passes the report being read, so no unread entry is
    // overwritten. Metrics a, b, c for the pairs (1,2), (1,2), (1,3) end as b for (1,2) and c for
    // (1,3), with `kept` at 2.
    for (const DIReportedMetric& report : metrics) {
        if (kept > 0 && samePair(metrics[kept - 1], report))
            metrics[kept - 1] = report;
        else
            metrics[kept++] = report;
    }
    metrics.resize(kept);
    metrics.shrink_to_fit();
}

} // namespace

DILineCursor::DILineCursor(std::string_view line)
    : m_Line(line), m_nSlash(line.find('/')), m_nSemicolon(line.find(';'))
{
    // The order of the two calls is the order of the fields, as each call moves the cursor past
    // the one it read.
    clientSerial = takeField(';', m_nSemicolon, readSerial);
    parentSerial = takeField(';', m_nSemicolon, readSerial);
}

// In "7;0;5/128;" the first semicolon is at 1, so the client is 7 and the cursor moves to 2. That
// semicolon now lies behind the cursor, so the parent call searches again, finds 3 and reads 0.
// The entry then takes 5 up to the slash at 5 and 128 up to the semicolon at 9.
std::int32_t DILineCursor::takeField(char separator, std::size_t& next,
                                     std::int32_t (*read)(std::string_view))
{
    // The text before the cursor is gone, so a separator found there is searched for again; none at
    // all stays none.
    if (next != std::string_view::npos && next < m_nPos)
        next = m_Line.find(separator, m_nPos);
    if (next == std::string_view::npos)
        return 0;
    const std::int32_t value = read(m_Line.substr(m_nPos, next - m_nPos));
    m_nPos = next + 1;
    return value;
}

bool DILineCursor::next(NodeItemWithMetric& entry)
{
    // The subtraction cannot wrap: the cursor moves at most one past a separator, so it never
    // exceeds the line's size.
    if (m_Line.size() - m_nPos <= 4)
        return false;
    const std::size_t before = m_nPos;
    entry.neighbourSerial = takeField('/', m_nSlash, readSerial);
    entry.metric = takeField(';', m_nSemicolon, readNumber);
    // With neither separator left the cursor has not moved; answering false then is what ends the
    // callers' loops on trailing text.
    return m_nPos != before;
}

double DIResult::linkMetric(int i, int k) const
{
    const DIReportedMetric key{i, k, 0.0};
    // Relies on the order by (from, to) that keepLatestReports leaves. Direction counts: (i, k)
    // and (k, i) are separate reports.
    const auto it = std::lower_bound(linkMetrics.begin(), linkMetrics.end(), key,
                                     [](const DIReportedMetric& a, const DIReportedMetric& b) {
                                         return std::make_pair(a.from, a.to) < std::make_pair(b.from, b.to);
                                     });
    return it != linkMetrics.end() && samePair(*it, key) ? it->metric
                                                         : std::numeric_limits<double>::infinity();
}

bool DIResult::isRoute(int i, int j) const
{
    // Routes are stored with the smaller index first, so ordering the arguments gives (i, j) and
    // (j, i) the same answer.
    return std::binary_search(routes.begin(), routes.end(), std::pair<int, int>(std::minmax(i, j)));
}

ClientDAGInfos ParseDILine(std::string_view line)
{
    DILineCursor cursor(line);
    ClientDAGInfos record;
    record.clientSerial = cursor.clientSerial;
    record.parentSerial = cursor.parentSerial;
    NodeItemWithMetric entry;
    while (cursor.next(entry))
        record.neighbours.push_back(entry);
    return record;
}

// A final line without a line end is visited too, while a line end closing the text adds no extra
// empty line: "a\r\n\nb\n" gives "a", "" and "b". The views point into `text` and are valid only
// as long as its characters are.
void forEachDILine(std::string_view text, const std::function<void(std::string_view line)>& visit)
{
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        visit(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
}

std::vector<ClientDAGInfos> parseDIText(std::string_view text)
{
    std::vector<ClientDAGInfos> records;
    forEachDILine(text, [&](std::string_view line) { records.push_back(ParseDILine(line)); });
    return records;
}

std::string ReadDIFile(const std::string& path)
{
    return readFileBytes(path);
}

DIResult BuildDIResult(int nodeCount, std::string_view diText, const CNetwork& network,
                       const MissingSerialsReport& reportMissing)
{
    DIResult result;
    result.nodeCount = std::max(nodeCount, 0);
    // A serial number found beyond the node count (a count smaller than the network) is as good
    // as unknown.
    const SerialIndex nodes(network, result.nodeCount);
    std::vector<bool> aggregation(static_cast<std::size_t>(result.nodeCount));
    std::set<std::int32_t> missing;
    forEachDILine(diText, [&](std::string_view line) {
        DILineCursor cursor(line);
        const int i = nodes.find(cursor.clientSerial);
        const int j = nodes.find(cursor.parentSerial);
        NodeItemWithMetric entry;
        // Read ahead of the node checks, because an aggregation line is recognised by having no
        // entry; the loop below starts with this one.
        bool hasEntry = cursor.next(entry);
        // Aggregation lines come through here, since their parent 0 normally matches no node. If a
        // node does bear serial number 0, the line is handled as an ordinary one with that node as
        // parent.
        if (i < 0 || j < 0) {
            if (cursor.parentSerial == 0 && !hasEntry) {
                if (i < 0)
                    missing.insert(cursor.clientSerial);
                else if (!aggregation[static_cast<std::size_t>(i)]) {
                    aggregation[static_cast<std::size_t>(i)] = true;
                    result.aggregationNodes.push_back(i);
                }
            } else {
                // When both are unknown only the device is recorded, and the line's neighbours are
                // not looked up.
                missing.insert(i < 0 ? cursor.clientSerial : cursor.parentSerial);
            }
            return;
        }
        // A device that names itself as its parent draws no line.
        if (i != j)
            result.routes.push_back(std::minmax(i, j));
        // Appends in file order, which keepLatestReports needs to tell the later report. A metric
        // of 192 is stored as 1.5.
        for (; hasEntry; hasEntry = cursor.next(entry)) {
            const int k = nodes.find(entry.neighbourSerial);
            if (k < 0)
                missing.insert(entry.neighbourSerial);
            else
                result.linkMetrics.push_back({i, k, entry.metric / 128.0});
        }
    });
    // Two devices naming each other give the same pair twice; sorting brings the copies together
    // for unique and provides the order isRoute searches by.
    std::sort(result.routes.begin(), result.routes.end());
    result.routes.erase(std::unique(result.routes.begin(), result.routes.end()), result.routes.end());
    result.routes.shrink_to_fit();
    keepLatestReports(result.linkMetrics);
    if (!missing.empty() && reportMissing) {
        std::vector<std::string> texts;
        texts.reserve(missing.size());
        for (std::int32_t serial : missing)
            texts.push_back("ID=" + formatSerialNumber(serial));
        reportMissing(texts);
    }
    return result;
}

std::optional<DIMismatch> findDIMismatch(std::string_view diText, const CNetwork& network)
{
    const SerialIndex nodes(network, network.nodeCount());
    std::optional<DIMismatch> notDI;
    std::optional<DIMismatch> unknown;
    bool matched = false;
    std::size_t number = 0;
    forEachDILine(diText, [&](std::string_view line) {
        ++number;
        // forEachDILine cannot be stopped early, so the lines after a match are merely passed
        // over.
        if (matched)
            return;
        if (!isDILine(line)) {
            if (!notDI)
                notDI = DIMismatch{DIMismatch::NoDILine, number, quotedLine(line), 0};
            return;
        }
        const std::int32_t device = DILineCursor(line).clientSerial;
        if (nodes.find(device) >= 0)
            matched = true;
        else if (!unknown)
            unknown = DIMismatch{DIMismatch::NoKnownDevice, number, quotedLine(line), device};
    });
    if (matched)
        return std::nullopt;
    if (unknown)
        return unknown;
    // Neither is set only when no line was visited, and a default DIMismatch has the kind Empty. A
    // text of a single line end has one empty line and gives NoDILine instead.
    return notDI ? notDI : DIMismatch{};
}

std::string diMismatchMessage(const std::string& file, const CNetwork& network, const DIMismatch& mismatch)
{
    switch (mismatch.kind) {
    case DIMismatch::Empty:
        return filledText(IDS_DIFILE_EMPTY, {file});
    case DIMismatch::NoDILine:
        return filledText(IDS_DIFILE_NODILINE, {file, std::to_string(mismatch.line), mismatch.lineText});
    case DIMismatch::NoKnownDevice:
        break;
    }
    // Arguments fill the placeholders by position, so each language's text must name file,
    // network, device and line in this order.
    return filledText(
        IDS_DIFILE_NOKNOWNDEVICE,
        {file, cp1252ToUtf8(network.name()), std::to_string(mismatch.device), std::to_string(mismatch.line)});
}

std::string joinMissingSerials(const std::vector<std::string>& missing)
{
    std::string list;
    for (const std::string& text : missing)
        list += (list.empty() ? "" : ", ") + text;
    return list;
}

std::string missingSerialsMessage(const std::vector<std::string>& missing)
{
    const std::string list = joinMissingSerials(missing);
    std::string message = LoadLocalizedString(IDS_ERROR_SERIALNUMBERMISMATCH);
    const std::size_t at = message.find("%s");
    // A text without the placeholder is returned unchanged, without the list.
    if (at != std::string::npos)
        message.replace(at, 2, list);
    return message;
}
