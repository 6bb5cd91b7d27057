/*
 * Copies and fills the owning list of map lines and works out the rectangle that node positions
 * cover.
 */
#include "common/drawlinks.h"

#include <algorithm>

CVXDrawLinkArray::CVXDrawLinkArray(const CVXDrawLinkArray& other)
{
    *this = other;
}

CVXDrawLinkArray& CVXDrawLinkArray::operator=(const CVXDrawLinkArray& other)
{
    if (this == &other)
        return *this;
    // Built aside and moved in once complete, so a failed allocation leaves this list as it was.
    std::vector<std::unique_ptr<_tagDrawLink>> copy;
    copy.reserve(other.m_Links.size());
    for (const auto& link : other.m_Links)
        copy.push_back(std::make_unique<_tagDrawLink>(*link));
    m_Links = std::move(copy);
    return *this;
}

void CVXDrawLinkArray::Add(const _tagDrawLink& link)
{
    m_Links.push_back(std::make_unique<_tagDrawLink>(link));
}

void CVXDrawLinkArray::RemoveAll()
{
    m_Links.clear();
}

linkBounds computeLinkBounds(std::span<const double> latitudes, std::span<const double> longitudes)
{
    linkBounds bounds;
    // The iterators of an empty range must not be dereferenced below.
    if (latitudes.empty() || longitudes.empty())
        return bounds;
    const auto [minLng, maxLng] = std::minmax_element(longitudes.begin(), longitudes.end());
    const auto [minLat, maxLat] = std::minmax_element(latitudes.begin(), latitudes.end());
    bounds.X = static_cast<float>(*minLng);
    bounds.Y = static_cast<float>(*minLat);
    // Subtracted in double and narrowed afterwards, because a small span between two floats would
    // lose digits. Longitudes 10.0 and 10.5 give X 10.0 and Width 0.5.
    bounds.Width = static_cast<float>(*maxLng - *minLng);
    bounds.Height = static_cast<float>(*maxLat - *minLat);
    return bounds;
}
