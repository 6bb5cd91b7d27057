#include "analysis/difile.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <set>

#include "model/network.h"
#include "model/safefile.h"
#include "strings/localizedstring.h"

namespace {

bool isCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// atoi: leading white space, an optional sign, then digits up to the first other character.
// Values beyond the range of int are clamped instead of being undefined.
std::int32_t readNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isCSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    return static_cast<std::int32_t>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// The number before the first `separator`, which is removed with the text before it. Without a
// separator the number is read from the empty text (0) and nothing is removed.
std::int32_t takeField(std::string_view& text, char separator)
{
    const std::size_t p = text.find(separator);
    if (p == std::string_view::npos)
        return 0;
    const std::int32_t value = readNumber(text.substr(0, p));
    text.remove_prefix(p + 1);
    return value;
}

} // namespace

ClientDAGInfos ParseDILine(std::string_view line)
{
    ClientDAGInfos record;
    record.clientSerial = takeField(line, ';');
    record.parentSerial = takeField(line, ';');
    while (line.size() > 4) {
        const std::size_t before = line.size();
        NodeItemWithMetric entry;
        entry.neighbourSerial = takeField(line, '/');
        entry.metric = takeField(line, ';');
        if (line.size() == before)
            break;
        record.neighbours.push_back(entry);
    }
    return record;
}

std::vector<ClientDAGInfos> parseDIText(std::string_view text)
{
    std::vector<ClientDAGInfos> records;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        records.push_back(ParseDILine(line));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return records;
}

std::vector<ClientDAGInfos> ReadDIFile(const std::string& path)
{
    return parseDIText(readFileBytes(path));
}

DIResult BuildDIResult(int nodeCount, const std::vector<ClientDAGInfos>& records, const CNetwork& network,
                       const MissingSerialsReport& reportMissing)
{
    const auto n = static_cast<arma::uword>(nodeCount < 0 ? 0 : nodeCount);
    DIResult result;
    result.linkMetrics.set_size(n, n);
    result.linkMetrics.fill(std::numeric_limits<double>::infinity());
    result.routes.zeros(n, n);
    std::set<std::int32_t> missing;
    // A serial number found beyond the matrices (a node count smaller than the network) is as
    // good as unknown.
    auto find = [&](std::int32_t serial) {
        const int index = network.FindNodeBySerial(serial);
        return index >= 0 && static_cast<arma::uword>(index) < n ? index : -1;
    };
    for (const ClientDAGInfos& record : records) {
        const int i = find(record.clientSerial);
        const int j = find(record.parentSerial);
        if (i < 0 || j < 0) {
            if (record.parentSerial == 0 && record.neighbours.empty()) {
                if (i >= 0)
                    result.aggregationNodes.push_back(i);
                else
                    missing.insert(record.clientSerial);
            } else {
                missing.insert(i < 0 ? record.clientSerial : record.parentSerial);
            }
            continue;
        }
        result.routes(i, j) = kRouteMarker;
        result.routes(j, i) = kRouteMarker;
        for (const NodeItemWithMetric& entry : record.neighbours) {
            const int k = find(entry.neighbourSerial);
            if (k < 0)
                missing.insert(entry.neighbourSerial);
            else
                result.linkMetrics(i, k) = entry.metric / 128.0;
        }
    }
    if (!missing.empty() && reportMissing) {
        std::vector<std::string> texts;
        for (std::int32_t serial : missing)
            texts.push_back("ID=" + std::to_string(serial));
        reportMissing(texts);
    }
    return result;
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
    if (at != std::string::npos)
        message.replace(at, 2, list);
    return message;
}
