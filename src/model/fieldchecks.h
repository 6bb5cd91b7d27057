#pragma once
#include <cstdint>
#include <optional>
#include <string>

class CNetwork;
class CNetworksMap;

// Checks of the values typed into the network configuration pane. They decide only whether a
// text may be taken; the pane shows the balloon and restores the last accepted value.

inline constexpr long long kSerialNumberMin = 0;
inline constexpr long long kSerialNumberMax = 4294967295LL;

enum class SerialNumberCheck {
    Accepted,
    ForbiddenCharacter, // a character other than a decimal digit
    OutOfRange,         // the value lies outside kSerialNumberMin..kSerialNumberMax
};

struct SerialNumberInput {
    SerialNumberCheck check = SerialNumberCheck::Accepted;
    std::uint32_t value = 0; // meaningful only when accepted
};

// Reads a non-empty serial number text: digits only, then its value as a 64-bit integer
// must fit into 32 unsigned bits.
SerialNumberInput parseSerialNumber(const std::string& text);

// The node stores the field's 32 bits as they are, so 4294967295 is kept as -1.
int storedSerialNumber(std::uint32_t fieldValue);
std::uint32_t serialNumberFieldValue(int stored);
// The serial number as the edit shows it: the 32 bits as an unsigned decimal.
std::string formatSerialNumber(int stored);

// True when no network of the project other than `self` bears `name` (exact comparison).
bool isNetworkNameFree(const CNetworksMap* networks, const CNetwork* self, const std::string& name);

// The network settings that have fields but no visible controls.
struct NetworkSettingsFields {
    int minAggNodes = 1;
    int maxAggNodes = 1;
    int dataRate = 100;
    int frequencyBand = 1;

    bool operator==(const NetworkSettingsFields& other) const = default;
};

inline constexpr int kAggNodesMin = 1;
inline constexpr int kAggNodesMax = 4;

// The range a rejected value had to lie in, for the "between %lld and %lld" message.
struct RangeViolation {
    long long low = 0;
    long long high = 0;
    bool operator==(const RangeViolation&) const = default;
};

// Every read of the settings checks that both aggregation counts lie in 1..4. (A loaded
// network may keep a minimum above its forced maximum of 1; reading does not refuse that.)
std::optional<RangeViolation> checkAggregationCounts(const NetworkSettingsFields& fields);

NetworkSettingsFields networkSettingsOf(const CNetwork& network);
void applyNetworkSettings(const NetworkSettingsFields& fields, CNetwork& network);
