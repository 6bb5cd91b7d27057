/*
 * Takes the packed name, address and contact texts of a record apart into fields and joins them
 * again, and interprets a few single values for the editors. The split functions cut at the first
 * separators and leave fields empty when one is missing.
 */
#include "model/metadatafields.h"

#include <cstdlib>
#include <deque>

namespace {

std::string trimmed(const std::string& text)
{
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    // A text of blanks only has no first position, and substr would throw on npos.
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

ContactEntry contactFromEntry(const std::string& entry)
{
    // Only the first ":" separates, so the address may hold more of them. An empty entry, as
    // between the semicolons of "a;;b", becomes a "Mobile" with no number.
    const size_t colon = entry.find(':');
    if (colon != std::string::npos)
        return {entry.substr(0, colon), entry.substr(colon + 1)};
    return {entry.find('@') != std::string::npos ? "Email" : "Mobile", entry};
}

} // namespace

PersonName splitName(const std::string& value)
{
    const size_t comma = value.find(',');
    if (comma == std::string::npos)
        return {};
    return {trimmed(value.substr(0, comma)), trimmed(value.substr(comma + 1))};
}

std::string joinName(const PersonName& name)
{
    return name.surname + "," + name.firstName;
}

PostalAddress splitAddress(const std::string& value)
{
    const size_t first = value.find(';');
    if (first == std::string::npos)
        return {};
    PostalAddress address;
    address.street = value.substr(0, first);
    const std::string rest = value.substr(first + 1);
    const size_t second = rest.find(';');
    if (second == std::string::npos) {
        address.city = rest;
    } else {
        address.zipCode = rest.substr(0, second);
        // Further semicolons stay in the city: "A;1;B;C" gives the city "B;C".
        address.city = rest.substr(second + 1);
    }
    return address;
}

std::string joinAddress(const PostalAddress& address)
{
    // Both semicolons are written even for an empty zip code, so "A;B" comes back as "A;;B", which
    // splits into the same fields.
    return address.street + ";" + address.zipCode + ";" + address.city;
}

std::vector<ContactEntry> splitContacts(const std::string& value)
{
    std::deque<std::string> entries;
    size_t start = 0;
    for (size_t semicolon = value.find(';'); semicolon != std::string::npos;
         semicolon = value.find(';', start)) {
        // Adding at the front reverses the order; joinContacts keeps the order it is given, so
        // splitting and joining "Mobile:1;Email:2" yields "Email:2;Mobile:1".
        entries.push_front(trimmed(value.substr(start, semicolon - start)));
        start = semicolon + 1;
    }
    if (start < value.size())
        entries.push_front(value.substr(start));

    std::vector<ContactEntry> contacts;
    contacts.reserve(entries.size());
    for (const std::string& entry : entries)
        contacts.push_back(contactFromEntry(entry));
    return contacts;
}

std::string joinContacts(const std::vector<ContactEntry>& contacts)
{
    std::string value;
    for (size_t i = 0; i < contacts.size(); ++i) {
        if (i > 0)
            value += ';';
        value += contacts[i].description + ":" + contacts[i].address;
    }
    return value;
}

bool isGridNameAccepted(const std::string& text)
{
    return text.find(',') != std::string::npos;
}

bool isActiveValue(const std::string& value)
{
    // atoi reads leading digits and gives 0 without any, so "1x" counts as active while "yes" and
    // an empty text do not.
    return std::atoi(value.c_str()) != 0;
}

std::string editMenuText(const std::string& commandText)
{
    std::string text = commandText;
    const size_t ampersand = text.find('&');
    if (ampersand != std::string::npos)
        text.erase(ampersand, 1);
    // The search is for a backslash followed by the letter t; a real tab character does not cut
    // the text.
    const size_t shortcut = text.find("\\t");
    if (shortcut != std::string::npos)
        text.erase(shortcut);
    return text;
}
