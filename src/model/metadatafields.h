#pragma once
#include <string>
#include <vector>

// The metadata editors show the packed values of a record ("155" name, "157" address,
// "156" contacts) in separate fields; these functions take them apart and put them together.

struct PersonName {
    std::string surname;
    std::string firstName;
};

// Split at the first ","; both parts trimmed. Without a "," both stay empty.
PersonName splitName(const std::string& value);
// "surname,first name" without a blank.
std::string joinName(const PersonName& name);

struct PostalAddress {
    std::string street;
    std::string zipCode;
    std::string city;
};

// "street;zip;city". Without any ";" all three stay empty; without a second ";" the zip code
// stays empty and the rest is the city.
PostalAddress splitAddress(const std::string& value);
std::string joinAddress(const PostalAddress& address);

struct ContactEntry {
    std::string description; // "Mobile", "Email", ...
    std::string address;     // the address or number
    bool operator==(const ContactEntry&) const = default;
};

// The contacts as the node form lists them: the entries in the reverse of their stored order.
// Each piece before a ";" is trimmed; a non-empty rest after the last ";" is taken as it is.
// An entry without ":" is an "Email" when it holds "@", otherwise a "Mobile" number.
std::vector<ContactEntry> splitContacts(const std::string& value);
// "description:address" per entry, joined by ";" with none after the last.
std::string joinContacts(const std::vector<ContactEntry>& contacts);

// The grid accepts a name only in the form "surname, given name", i.e. with a ",".
bool isGridNameAccepted(const std::string& text);
// The "159" value as a check box: checked when it reads as a non-zero integer.
bool isActiveValue(const std::string& value);

// The text of an edit menu entry from its command text ("&Copy\tCtrl+C" -> "Copy"): the first
// "&" removed and the text cut before the stored two characters backslash and t.
std::string editMenuText(const std::string& commandText);
