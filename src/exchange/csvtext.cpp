/*
 * Turns the bytes of a table file into records and formats single fields for writing.
 * decodeTableFile checks the size and settles the encoding, then splitCsv chooses the delimiter
 * and lets a Splitter walk the text once and fill the table. Malformed input is reported in the
 * table's problems: a broken line is dropped and reading goes on, while an unclosed or overlong
 * quoted field, too many records or too many cells end it. Records kept up to that point stay in
 * the table.
 */
#include "exchange/csvtext.h"

#include <algorithm>
#include <array>
#include <optional>

#include "model/codepage.h"

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Text with a UTF-16 byte order mark is decoded; text without a byte order mark that is not valid
// UTF-8 comes from a Windows spreadsheet. Nothing when UTF-16 text is broken.
std::optional<std::string> toUtf8(std::string_view bytes)
{
    // Byte order marks are tested first and cut off, because a mark left in place would become
    // part of the first field and hide an opening quote or a "sep=" line.
    if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom)
        return std::string(bytes.substr(kUtf8Bom.size()));
    if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF")
        return utf16ToUtf8(bytes.substr(2), bytes[0] == '\xFE');
    if (isValidUtf8(bytes))
        return std::string(bytes);
    return cp1252ToUtf8(bytes);
}

// The candidate that occurs most often outside quotes on the first line; "," when none does.
char detectDelimiter(std::string_view text)
{
    constexpr std::array<char, 3> candidates{';', '\t', ','};
    std::array<size_t, 3> counts{};
    bool quoted = false;
    for (char c : text) {
        // A doubled quote flips the state twice and so leaves it unchanged, and a line end inside
        // quotes does not end the header line.
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == '\n' || c == '\r'))
            break;
        else if (!quoted)
            for (size_t k = 0; k < candidates.size(); ++k)
                counts[k] += c == candidates[k];
    }
    // max_element returns the first of equal counts, so the order of the candidates breaks ties:
    // "a;b,c" has one of each and gives ";".
    const auto best = std::max_element(counts.begin(), counts.end());
    return *best == 0 ? ',' : candidates[static_cast<size_t>(best - counts.begin())];
}

// A single forward pass over the text. m_Line is the number of the line at m_Pos, so each line end
// passed has to be counted once, by skipLineEnd or by quotedField. The text is a view and the
// table a reference, so both must outlive the object, and the table's delimiter must be set before
// run.
class Splitter {
public:
    Splitter(std::string_view text, CsvTable& table, int firstLine)
        : m_Text(text), m_Table(table), m_Line(firstLine)
    {
    }

    void run()
    {
        while (m_Pos < m_Text.size()) {
            // Tested only while text is left, so a file of exactly kCsvMaxRecords records passes,
            // but one further line, even a blank one, is reported.
            if (m_Table.records.size() == kCsvMaxRecords) {
                problem(m_Line, "more than " + std::to_string(kCsvMaxRecords) + " lines");
                return;
            }
            if (!record())
                return;
        }
    }

private:
    bool atLineEnd() const
    {
        return m_Pos >= m_Text.size() || m_Text[m_Pos] == '\n' || m_Text[m_Pos] == '\r';
    }

    void skipLineEnd()
    {
        if (m_Pos < m_Text.size() && m_Text[m_Pos] == '\r')
            ++m_Pos;
        if (m_Pos < m_Text.size() && m_Text[m_Pos] == '\n')
            ++m_Pos;
        ++m_Line;
    }

    void problem(int line, std::string reason) { m_Table.problems.push_back({line, std::move(reason)}); }

    // Drops the rest of a broken line so that the next line is read on its own.
    void skipRestOfLine()
    {
        while (!atLineEnd())
            ++m_Pos;
        skipLineEnd();
    }

    // Reads one record; false when the rest of the file cannot be split any more.
    bool record()
    {
        // A result of true does not mean that a record was stored: broken and blank lines return
        // true as well, so that run goes on with the next line.
        CsvRecord rec;
        rec.line = m_Line;
        for (;;) {
            std::string field;
            // This read has no bounds check of its own. The loop in run covers the first field,
            // and the test after the delimiter covers the later ones.
            if (m_Text[m_Pos] == '"') {
                if (!quotedField(field, rec.line))
                    return false;
                if (!atLineEnd() && m_Text[m_Pos] != m_Table.delimiter) {
                    problem(rec.line, "text after the closing quote of a field");
                    skipRestOfLine();
                    return true;
                }
            } else {
                while (!atLineEnd() && m_Text[m_Pos] != m_Table.delimiter) {
                    if (m_Text[m_Pos] == '"') {
                        problem(rec.line, "quote inside a field that does not start with a quote");
                        skipRestOfLine();
                        return true;
                    }
                    field += m_Text[m_Pos++];
                }
            }
            // Matters for unquoted fields, since quotedField has already stopped at the same limit
            // for quoted ones.
            if (field.size() > kCsvMaxFieldBytes) {
                problem(rec.line, "field longer than " + std::to_string(kCsvMaxFieldBytes) + " bytes");
                skipRestOfLine();
                return true;
            }
            rec.fields.push_back(std::move(field));
            if (rec.fields.size() > kCsvMaxFields) {
                problem(rec.line, "more than " + std::to_string(kCsvMaxFields) + " fields");
                skipRestOfLine();
                return true;
            }
            if (atLineEnd())
                break;
            ++m_Pos; // the delimiter
            // A delimiter as the last character of the text still opens a field: "a," gives "a"
            // and "". Before a line end no special case is needed, because the next round finds
            // atLineEnd at once and adds the empty field itself.
            if (m_Pos >= m_Text.size()) {
                rec.fields.emplace_back();
                break;
            }
        }
        skipLineEnd();
        // A line of delimiters alone, such as ";;", is blank too. The test comes before the cell
        // count, so dropped lines use up none of the limit.
        const bool blank =
            std::all_of(rec.fields.begin(), rec.fields.end(), [](const std::string& f) { return f.empty(); });
        if (blank)
            return true;
        m_Cells += rec.fields.size();
        if (m_Cells > kCsvMaxCells) {
            problem(rec.line, "more than " + std::to_string(kCsvMaxCells) + " fields in the table");
            return false;
        }
        m_Table.records.push_back(std::move(rec));
        return true;
    }

    // Starts with m_Pos on the opening quote and on success leaves it just behind the closing one;
    // a doubled quote gives one, so "a""b" in quotes reads as a"b. Both failures return false and
    // end the whole split, because the start of the next record is then unknown.
    bool quotedField(std::string& field, int startLine)
    {
        ++m_Pos; // opening quote
        for (;;) {
            if (m_Pos >= m_Text.size()) {
                problem(startLine, "quoted field is not closed");
                return false;
            }
            const char c = m_Text[m_Pos++];
            if (c == '"') {
                if (m_Pos < m_Text.size() && m_Text[m_Pos] == '"') {
                    field += '"';
                    ++m_Pos;
                    continue;
                }
                return true;
            }
            // Line ends inside quotes belong to the field but still count as lines.
            if (c == '\n' || (c == '\r' && (m_Pos >= m_Text.size() || m_Text[m_Pos] != '\n')))
                ++m_Line;
            field += c;
            if (field.size() > kCsvMaxFieldBytes) {
                problem(startLine, "field longer than " + std::to_string(kCsvMaxFieldBytes) + " bytes");
                return false;
            }
        }
    }

    std::string_view m_Text;
    CsvTable& m_Table;
    size_t m_Pos = 0;
    size_t m_Cells = 0; // fields of the records kept so far
    int m_Line;
};

// The delimiter a spreadsheet names on a first line such as "sep=;", and the length of that line
// with its line end; nothing when the text starts otherwise.
std::optional<std::pair<char, size_t>> namedDelimiter(std::string_view text)
{
    if (text.size() < 5 || foldedCase(std::string(text.substr(0, 4))) != "sep="
        || std::string_view("\r\n\"").find(text[4]) != std::string_view::npos)
        return std::nullopt;
    // For "sep=;" with CR LF, end goes from 5 to 7, the length splitCsv cuts off. Anything but
    // spaces before the line end, as in "sep=;name", makes it an ordinary first line.
    size_t end = 5;
    while (end < text.size() && text[end] == ' ')
        ++end;
    if (end < text.size() && text[end] != '\r' && text[end] != '\n')
        return std::nullopt;
    if (end < text.size() && text[end] == '\r')
        ++end;
    if (end < text.size() && text[end] == '\n')
        ++end;
    return std::pair{text[4], end};
}

} // namespace

TableText decodeTableFile(std::string_view bytes)
{
    // Checked on the raw bytes, before a converted copy is made. The UTF-8 text can still exceed
    // the limit, as some characters take more bytes there.
    if (bytes.size() > kCsvMaxBytes)
        return {{},
                CsvProblem{0, "file larger than " + std::to_string(kCsvMaxBytes / (1024 * 1024)) + " MiB"}};
    std::optional<std::string> text = toUtf8(bytes);
    if (!text)
        return {{}, CsvProblem{0, "broken UTF-16 text (an odd number of bytes or half a surrogate pair)"}};
    return {std::move(*text), std::nullopt};
}

CsvTable splitCsv(std::string_view utf8)
{
    CsvTable table;
    if (const auto named = namedDelimiter(utf8)) {
        table.delimiter = named->first;
        // Counting starts at 2 because the "sep=" line was cut off, so reported lines still match
        // the file.
        Splitter(utf8.substr(named->second), table, 2).run();
        return table;
    }
    table.delimiter = detectDelimiter(utf8);
    Splitter(utf8, table, 1).run();
    return table;
}

CsvTable readCsv(std::string_view bytes)
{
    const TableText text = decodeTableFile(bytes);
    if (text.problem) {
        CsvTable table;
        table.problems.push_back(*text.problem);
        return table;
    }
    return splitCsv(text.utf8);
}

std::string csvField(std::string_view utf8, char delimiter)
{
    // A quote anywhere forces quoting, since the splitter rejects one inside an unquoted field:
    // a"b is written as "a""b".
    if (utf8.find_first_of(std::string{'"', '\r', '\n', delimiter}) == std::string_view::npos)
        return std::string(utf8);
    std::string quoted = "\"";
    for (char c : utf8) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}
