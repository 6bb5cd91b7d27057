#include "display/outputentry.h"

#include <cstdlib>

namespace {

struct Specifier {
    size_t start = std::string::npos; // position of the "%"
    size_t end = std::string::npos;   // one past the specifier
    COutputSubEntry::Type type = COutputSubEntry::Int;
};

// The specifier that starts with the "%" at `pos`, if it is one of the three kinds.
bool specifierAt(const std::string& text, size_t pos, Specifier& found)
{
    if (text.compare(pos, 2, "%d") == 0)
        found = {pos, pos + 2, COutputSubEntry::Int};
    else if (text.compare(pos, 3, "%ld") == 0)
        found = {pos, pos + 3, COutputSubEntry::Long};
    else if (text.compare(pos, 2, "%s") == 0)
        found = {pos, pos + 2, COutputSubEntry::Text};
    else
        return false;
    return true;
}

// The next "%d", "%ld" or "%s" from `from` on; with `only` set, only a specifier of that kind.
Specifier findSpecifier(const std::string& text, size_t from, const COutputSubEntry::Type* only)
{
    for (size_t pos = text.find('%', from); pos != std::string::npos; pos = text.find('%', pos + 1)) {
        Specifier found;
        if (specifierAt(text, pos, found) && (!only || found.type == *only))
            return found;
    }
    return {};
}

long toNumber(const OutputArg& arg)
{
    if (const auto* i = std::get_if<int>(&arg))
        return *i;
    if (const auto* l = std::get_if<long>(&arg))
        return *l;
    return std::strtol(std::get<std::string>(arg).c_str(), nullptr, 10);
}

std::string formatArg(COutputSubEntry::Type type, const OutputArg& arg)
{
    if (type == COutputSubEntry::Text) {
        if (const auto* s = std::get_if<std::string>(&arg))
            return *s;
    }
    return std::to_string(toNumber(arg));
}

// Text in front of a specifier, as printf prints it: "%%" becomes "%". Other "%" signs are kept
// literally, so a translation whose specifiers do not match the stored arguments cannot make the
// formatting read arguments that are not there.
void appendLiteral(std::string& out, const std::string& text, size_t from, size_t to)
{
    for (size_t i = from; i < to; ++i) {
        out += text[i];
        if (text[i] == '%' && i + 1 < to && text[i + 1] == '%')
            ++i;
    }
}

} // namespace

COutputEntry COutputEntry::message(unsigned id, const std::vector<OutputArg>& args, const TextLookup& lookup)
{
    COutputEntry entry;
    entry.m_bIsMessage = true;
    entry.m_nMessageId = id;
    const std::string text = lookup(id);
    size_t pos = 0;
    size_t next = 0;
    for (Specifier found = findSpecifier(text, pos, nullptr);
         found.start != std::string::npos && next < args.size(); found = findSpecifier(text, pos, nullptr)) {
        entry.m_Args.emplace_back(found.type, formatArg(found.type, args[next++]));
        entry.m_Pieces.push_back(text.substr(pos, found.end - pos));
        pos = found.end;
    }
    entry.m_strTail = text.substr(pos);
    return entry;
}

COutputEntry COutputEntry::text(std::string literal)
{
    COutputEntry entry;
    entry.m_strText = std::move(literal);
    return entry;
}

std::string COutputEntry::render(const TextLookup& lookup) const
{
    if (!m_bIsMessage)
        return m_strText;
    const std::string text = lookup(m_nMessageId);
    std::string out;
    size_t pos = 0;
    for (const COutputSubEntry& arg : m_Args) {
        const Specifier found = findSpecifier(text, pos, &arg.m_nType);
        if (found.start == std::string::npos)
            break; // this language has no place for the argument: the rest is tail
        appendLiteral(out, text, pos, found.start);
        if (arg.m_nType == COutputSubEntry::Text)
            out += arg.m_strValue;
        else
            out += std::to_string(std::strtol(arg.m_strValue.c_str(), nullptr, 10));
        pos = found.end;
    }
    out += text.substr(pos);
    return out;
}

void COutputPages::clear(std::uint16_t key)
{
    m_Pages[key].clear();
}

void COutputPages::addMessage(std::uint16_t key, unsigned id, const std::vector<OutputArg>& args,
                              const TextLookup& lookup)
{
    m_Pages[key].push_back(COutputEntry::message(id, args, lookup));
}

void COutputPages::addText(std::uint16_t key, std::string text)
{
    m_Pages[key].push_back(COutputEntry::text(std::move(text)));
}

void COutputPages::addEntries(std::uint16_t key, COutputEntryList entries)
{
    COutputEntryList& page = m_Pages[key];
    for (COutputEntry& entry : entries)
        page.push_back(std::move(entry));
}

std::string COutputPages::render(std::uint16_t key, const TextLookup& lookup) const
{
    const auto it = m_Pages.find(key);
    if (it == m_Pages.end())
        return {};
    std::string out;
    for (const COutputEntry& entry : it->second)
        out += entry.render(lookup);
    return out;
}
