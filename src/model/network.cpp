#include "model/network.h"

#include <algorithm>
#include <cstdio>

namespace {

unsigned char foldCase(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c - 'A' + 'a');
    // Windows-1252 capitals À..Þ (except the multiplication sign) and Š, Œ, Ž, Ÿ.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<unsigned char>(c + 0x20);
    switch (c) {
    case 0x8A:
        return 0x9A;
    case 0x8C:
        return 0x9C;
    case 0x8E:
        return 0x9E;
    case 0x9F:
        return 0xFF;
    default:
        return c;
    }
}

} // namespace

bool equalsNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return foldCase(static_cast<unsigned char>(x)) == foldCase(static_cast<unsigned char>(y));
           });
}

std::string foldedCase(const std::string& text)
{
    std::string folded = text;
    for (char& c : folded)
        c = static_cast<char>(foldCase(static_cast<unsigned char>(c)));
    return folded;
}

std::string CNetwork::MakeUniqueNodeName() const
{
    for (int k = 0;; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "Node_#%d", k);
        bool taken = std::any_of(m_Nodes.begin(), m_Nodes.end(),
                                 [&](const auto& n) { return n && n->m_strName == name; });
        if (!taken)
            return name;
    }
}

bool CNetwork::IsNodeNameUnique(const CNetworkNode* node, const std::string& name) const
{
    return std::none_of(m_Nodes.begin(), m_Nodes.end(), [&](const auto& other) {
        return other && other.get() != node && equalsNoCase(other->m_strName, name);
    });
}

int CNetwork::presentNodeCount() const
{
    return static_cast<int>(
        std::count_if(m_Nodes.begin(), m_Nodes.end(), [](const auto& n) { return n != nullptr; }));
}

int CNetwork::FindNodeBySerial(int serial) const
{
    for (size_t i = 0; i < m_Nodes.size(); ++i)
        if (m_Nodes[i] && m_Nodes[i]->m_nSerialNumber == serial)
            return static_cast<int>(i);
    return -1;
}
