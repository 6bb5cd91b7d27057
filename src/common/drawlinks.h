#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// One line on a map, from (lat1, lng1) to (lat2, lng2), in degrees.
struct _tagDrawLink {
    double lat1 = 0.0;
    double lng1 = 0.0;
    double lat2 = 0.0;
    double lng2 = 0.0;
    std::string strokeColor;    // "#RRGGBB", either case
    double strokeOpacity = 1.0; // kept for the producers; tiles are always drawn opaque
    double strokeWeight = 1.0;  // pen width in pixels
};

// An owning list of line records. Copying it copies every record, so a copy outlives its source.
class CVXDrawLinkArray {
public:
    CVXDrawLinkArray() = default;
    CVXDrawLinkArray(const CVXDrawLinkArray& other);
    CVXDrawLinkArray& operator=(const CVXDrawLinkArray& other);
    CVXDrawLinkArray(CVXDrawLinkArray&&) noexcept = default;
    CVXDrawLinkArray& operator=(CVXDrawLinkArray&&) noexcept = default;
    ~CVXDrawLinkArray() = default;

    void Add(const _tagDrawLink& link);
    void RemoveAll();
    int GetSize() const { return static_cast<int>(m_Links.size()); }
    bool IsEmpty() const { return m_Links.empty(); }
    const _tagDrawLink& operator[](int index) const { return *m_Links.at(static_cast<size_t>(index)); }
    _tagDrawLink& operator[](int index) { return *m_Links.at(static_cast<size_t>(index)); }

private:
    std::vector<std::unique_ptr<_tagDrawLink>> m_Links;
};

// The rectangle the nodes of a network cover, in degrees, as single-precision floats.
struct linkBounds {
    float X = 0.0f;      // smallest longitude
    float Y = 0.0f;      // smallest latitude
    float Width = 0.0f;  // longitude span
    float Height = 0.0f; // latitude span
};

// Bounds over the given node positions: computed in double, stored as float; all zero for none.
linkBounds computeLinkBounds(std::span<const double> latitudes, std::span<const double> longitudes);

// One update for a map view: the new link set, the nodes to show as aggregation nodes and the
// nodes to mark as hazards. A producer posts it held by a shared pointer; the view reads it, sets
// `consumed` once applied, and the request is released when the last holder lets go of it.
// What the colours of a request's links mean, for the map's legend.
enum class LinkLegend { Quality, Comparison };

struct DrawLinksRequest {
    std::unique_ptr<CVXDrawLinkArray> links = std::make_unique<CVXDrawLinkArray>();
    std::vector<std::int32_t> aggregationNodes; // empty leaves the markers' aggregation state as it is
    std::vector<std::int32_t> hazardNodes;
    LinkLegend legend = LinkLegend::Quality;
    std::atomic<bool> consumed{false};

    std::int32_t aggregationCount() const { return static_cast<std::int32_t>(aggregationNodes.size()); }
    std::int32_t hazardCount() const { return static_cast<std::int32_t>(hazardNodes.size()); }
};

using DrawLinksRequestPtr = std::shared_ptr<DrawLinksRequest>;
