#include "strings/xmldbase.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "model/codepage.h"
#include "strings/stringtable.h"

namespace {

constexpr const char* kQuery = "//descendant::Strings[ID = $id]";
// The database is a few hundred kilobytes; anything far larger is not a database of ours.
constexpr std::size_t kMaxDatabaseBytes = 16u << 20;
// The source line quoted in a parse error is cut here so the message stays readable.
constexpr std::size_t kMaxQuotedLine = 120;

std::string trimmed(const std::string& text)
{
    constexpr const char* blanks = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// The text of an element: all text below it, in document order. The walk is not recursive, so a
// deeply nested element cannot exhaust the stack.
std::string elementText(const pugi::xml_node& element)
{
    struct Collector : pugi::xml_tree_walker {
        std::string text;
        bool for_each(pugi::xml_node& node) override
        {
            if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
                text += node.value();
            return true;
        }
    } collector;
    pugi::xml_node walked = element;
    walked.traverse(collector);
    return collector.text;
}

std::string parseErrorMessage(unsigned code, const char* reason, std::ptrdiff_t at, std::string_view text,
                              const std::string& sourceName)
{
    const auto offset =
        static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(at, 0, static_cast<std::ptrdiff_t>(text.size())));
    const auto before = text.substr(0, offset);
    const auto lastBreak = before.rfind('\n');
    const std::size_t begin = lastBreak == std::string_view::npos ? 0 : lastBreak + 1;
    const auto line = 1 + std::count(before.begin(), before.end(), '\n');
    auto end = text.find('\n', begin);
    if (end == std::string_view::npos)
        end = text.size();
    std::string source(text.substr(begin, std::min(end - begin, kMaxQuotedLine)));
    if (!source.empty() && source.back() == '\r')
        source.pop_back();

    char buffer[512];
    std::snprintf(buffer, sizeof buffer,
                  "XML-Parserfehler 0x%x : %s\n in der Datei [%s], Zeile [%d], Position [%d] %s", code,
                  reason, sourceName.c_str(), static_cast<int>(line), static_cast<int>(offset - begin + 1),
                  source.c_str());
    return buffer;
}

// The root element if it is not named Velora, else a second root element, else a null node.
pugi::xml_node misplacedRoot(const pugi::xml_document& document)
{
    const auto root = document.document_element();
    if (root && std::string_view(root.name()) != "Velora")
        return root;
    for (auto node = root.next_sibling(); node; node = node.next_sibling())
        if (node.type() == pugi::node_element)
            return node;
    return {};
}

} // namespace

CXMLDBase::CXMLDBase()
{
    m_Variables.add("id", pugi::xpath_type_string);
    m_Query = pugi::xpath_query(kQuery, &m_Variables);
}

bool CXMLDBase::LoadDatabase()
{
    return LoadDatabase(embeddedStringDatabase());
}

bool CXMLDBase::LoadDatabase(std::string_view bytes)
{
    std::unique_ptr<pugi::xml_document> document;
    std::string error;
    if (bytes.size() > kMaxDatabaseBytes) {
        error = "The string database [" + m_strSourceName + "] is larger than 16 MiB.";
    } else {
        const auto first = bytes.find('<');
        const std::string_view text =
            first == std::string_view::npos ? std::string_view() : bytes.substr(first);
        document = std::make_unique<pugi::xml_document>();
        const auto result =
            document->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
        if (!result) {
            error = parseErrorMessage(static_cast<unsigned>(result.status), result.description(),
                                      result.offset, text, m_strSourceName);
            document.reset();
        } else if (const auto misplaced = misplacedRoot(*document)) {
            // The parser accepts fragments; a database has exactly one root, named Velora.
            error = parseErrorMessage(static_cast<unsigned>(pugi::status_bad_start_element),
                                      "Exactly one root element Velora is allowed", misplaced.offset_debug(),
                                      text, m_strSourceName);
            document.reset();
        }
    }
    std::lock_guard lock(m_Lock);
    m_pDocument = std::move(document);
    m_strLastError = std::move(error);
    return m_pDocument != nullptr;
}

void CXMLDBase::ReleaseDatabase()
{
    std::lock_guard lock(m_Lock);
    m_pDocument.reset();
}

bool CXMLDBase::isLoaded() const
{
    std::lock_guard lock(m_Lock);
    return m_pDocument != nullptr;
}

bool CXMLDBase::LookupText(const std::string& name, std::string& text, const std::string& language) const
{
    // A name with a NUL in it would be cut short at the NUL and could match another identifier.
    if (name.find('\0') != std::string::npos)
        return false;
    std::lock_guard lock(m_Lock);
    if (!m_pDocument)
        return false;
    bool visited = false;
    try {
        m_Variables.set("id", name.c_str());
        const auto matches = m_Query.evaluate_node_set(*m_pDocument);
        for (const auto& match : matches) {
            for (const auto& child : match.node().children()) {
                visited = true;
                // Text nodes have no name of their own, so only elements can be a language.
                if (child.type() == pugi::node_element && equalsNoCase(child.name(), language))
                    text = trimmed(elementText(child));
            }
        }
    } catch (const std::exception&) {
        // Only running out of memory can make the query fail; the caller shows the name instead.
        return false;
    }
    return visited;
}

std::string CXMLDBase::language() const
{
    std::lock_guard lock(m_Lock);
    return m_strLanguage;
}

void CXMLDBase::setLanguage(const std::string& code)
{
    std::lock_guard lock(m_Lock);
    m_strLanguage = code;
}

std::string CXMLDBase::lastError() const
{
    std::lock_guard lock(m_Lock);
    return m_strLastError;
}
