#pragma once
#include <map>
#include <string>
#include <vector>

// The fixed keys: the decimal identifiers of the column titles.
inline constexpr const char* kMetaKeyCustomerId = "154";
inline constexpr const char* kMetaKeyName = "155";     // "surname,first name"
inline constexpr const char* kMetaKeyContacts = "156"; // "type:address" entries, ";" between
inline constexpr const char* kMetaKeyAddress = "157";  // "street;zip code;city"
inline constexpr const char* kMetaKeyStationAddress = "158";
inline constexpr const char* kMetaKeyActive = "159"; // "1" or "0"

// A node's customer and installation record: a text-to-text map whose fixed keys are the
// decimal identifiers of the column titles, plus the list of keys in display order.
class CMetaDataOb {
public:
    // The fixed keys in the order a new record adds them.
    static const std::vector<std::string>& defaultKeys();

    CMetaDataOb();
    CMetaDataOb(const CMetaDataOb& other);
    CMetaDataOb& operator=(const CMetaDataOb& other);

    // Value of a key, or nullptr when the record lacks it.
    const std::string* Lookup(const std::string& key) const;
    // Value of a key; the empty text when absent.
    std::string value(const std::string& key) const;
    void SetAt(const std::string& key, const std::string& value);

    const std::vector<std::string>& keys() const { return m_Keys; }
    void setKeys(std::vector<std::string> keys) { m_Keys = std::move(keys); }
    const std::map<std::string, std::string>& entries() const { return m_Map; }

    bool operator==(const CMetaDataOb& other) const = default;

private:
    void resetToDefaultKeys();

    std::vector<std::string> m_Keys;
    std::map<std::string, std::string> m_Map;
};
