/*
 * Keeps a record as a key-to-text map beside a separate list of keys, both starting from the fixed
 * keys with empty values.
 */
#include "model/metadataob.h"

const std::vector<std::string>& CMetaDataOb::defaultKeys()
{
    static const std::vector<std::string> keys{"154", "155", "157", "156", "158", "159"};
    return keys;
}

CMetaDataOb::CMetaDataOb()
{
    resetToDefaultKeys();
}

CMetaDataOb::CMetaDataOb(const CMetaDataOb& other)
{
    *this = other;
}

CMetaDataOb& CMetaDataOb::operator=(const CMetaDataOb& other)
{
    // Without this test, self-assignment would clear the map before its pairs are read.
    if (this == &other)
        return *this;
    // Rebuild the fixed keys first, then take every pair of the source, extra keys included.
    resetToDefaultKeys();
    for (const auto& [key, value] : other.m_Map)
        m_Map[key] = value;
    return *this;
}

void CMetaDataOb::resetToDefaultKeys()
{
    // Copies pass through here too, so a list changed by setKeys is not carried over.
    m_Keys = defaultKeys();
    m_Map.clear();
    for (const auto& key : m_Keys)
        m_Map[key] = std::string();
}

const std::string* CMetaDataOb::Lookup(const std::string& key) const
{
    auto it = m_Map.find(key);
    return it == m_Map.end() ? nullptr : &it->second;
}

std::string CMetaDataOb::value(const std::string& key) const
{
    const std::string* found = Lookup(key);
    return found ? *found : std::string();
}

void CMetaDataOb::SetAt(const std::string& key, const std::string& value)
{
    // A new key enters the map only; m_Keys stays as it was.
    m_Map[key] = value;
}
