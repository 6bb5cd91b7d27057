/*
 * Turns serial number text into a checked value and back, tests network names for duplicates, and
 * moves the four network settings between a CNetwork and a plain struct. Nothing here remembers an
 * earlier value; failures are returned as results.
 */
#include "model/fieldchecks.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "model/networksmap.h"

SerialNumberInput parseSerialNumber(const std::string& text)
{
    // all_of is true for an empty text, hence the separate test.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return {SerialNumberCheck::ForbiddenCharacter, 0};
    // A value too long for 64 bits saturates, which is out of range as well.
    errno = 0;
    // strtoll leaves errno alone on success, so an old ERANGE would reject a good number unless it
    // is cleared first.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE || value < kSerialNumberMin || value > kSerialNumberMax)
        return {SerialNumberCheck::OutOfRange, 0};
    return {SerialNumberCheck::Accepted, static_cast<std::uint32_t>(value)};
}

int storedSerialNumber(std::uint32_t fieldValue)
{
    return static_cast<int>(fieldValue);
}

std::uint32_t serialNumberFieldValue(int stored)
{
    return static_cast<std::uint32_t>(stored);
}

std::string formatSerialNumber(int stored)
{
    return std::to_string(serialNumberFieldValue(stored));
}

bool isNetworkNameFree(const CNetworksMap* networks, const CNetwork* self, const std::string& name)
{
    if (!networks)
        return true;
    return std::none_of(networks->begin(), networks->end(), [&](const auto& entry) {
        return entry.second.get() != self && entry.second->name() == name;
    });
}

std::optional<RangeViolation> checkAggregationCounts(const NetworkSettingsFields& fields)
{
    const auto outside = [](int v) { return v < kAggNodesMin || v > kAggNodesMax; };
    // Each count is tested on its own, so a minimum of 3 with a maximum of 2 passes.
    if (outside(fields.minAggNodes) || outside(fields.maxAggNodes))
        return RangeViolation{kAggNodesMin, kAggNodesMax};
    return std::nullopt;
}

NetworkSettingsFields networkSettingsOf(const CNetwork& network)
{
    // Filled by position: all four are int, so a changed field order would still compile and mix
    // up the values.
    return {network.minAggNodes(), network.maxAggNodes(), network.dataRate(), network.frequencyBand()};
}

void applyNetworkSettings(const NetworkSettingsFields& fields, CNetwork& network)
{
    // No range is checked here; checkAggregationCounts has to be asked beforehand.
    network.setMinAggNodes(fields.minAggNodes);
    network.setMaxAggNodes(fields.maxAggNodes);
    network.setDataRate(fields.dataRate);
    network.setFrequencyBand(fields.frequencyBand);
}
