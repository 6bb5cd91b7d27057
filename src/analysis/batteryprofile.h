#pragma once

// The power figures of a battery-powered node, for estimating its battery life. The defaults are
// those of a meter radio with a lithium C cell transmitting at the engine's full power.
struct BatteryProfile {
    double capacityMah = 8500.0;
    double transmitMa = 350.0;
    double receiveMa = 12.0;
    double sleepMa = 0.005;
    int packetBytes = 127;
    // The battery life the planner aims for; the load display marks the nodes that fall short.
    double targetYears = 10.0;
};

// Share of time a node may transmit before it breaks the band's duty-cycle rule.
inline constexpr double kDefaultDutyCycleLimit = 0.10;
