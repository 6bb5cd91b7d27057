#pragma once
#include <string>
#include <string_view>

// The node record's combined values, split into the separate fields of a table and put together
// again. All text here is Windows-1252, as the record holds it.

inline constexpr const char* kMetaKeyCustomerId = "154";
inline constexpr const char* kMetaKeyName = "155";
inline constexpr const char* kMetaKeyContacts = "156";
inline constexpr const char* kMetaKeyAddress = "157";
inline constexpr const char* kMetaKeyStationAddress = "158";
inline constexpr const char* kMetaKeyActive = "159";

struct PersonName {
    std::string surname;
    std::string firstName;
};

struct PostalAddress {
    std::string street;
    std::string zipCode;
    std::string city;
};

// "surname,first name"; a value without "," is taken as the surname alone, so no text is lost.
PersonName splitPersonName(const std::string& value);
// Empty when both parts are empty, as in a new record.
std::string joinPersonName(const PersonName& name);

// "street;zip code;city"; a value without ";" is taken as the street alone.
PostalAddress splitPostalAddress(const std::string& value);
std::string joinPostalAddress(const PostalAddress& address);

// Contacts as typed in a table ("Mobile:0171 123;Email:a@b.de"): entries trimmed, empty ones
// dropped, and an entry without a type gets "Email" or "Mobile" as when a project is read. Stored
// without a ";" after the last entry, as the metadata editor writes it.
std::string contactsFromTable(std::string_view value);
// The stored value without the ";" that a project load puts after the last entry.
std::string contactsForExport(const std::string& value);
