#pragma once
#include <QString>

#include "common/drawlinks.h"

// The raster side of the link overlay: the page's overlay layer asks for 256 x 256 tiles and
// the host draws every stored link into a transparent PNG.
class CTileRenderer {
public:
    // The page's projection constants; 256/360 is held in single precision, as the page's
    // tiles were computed with it.
    static constexpr double pixelOrigin_ = 128.0;
    static constexpr double pixelsPerLonDegree_ = static_cast<double>(256.0f / 360.0f);
    static constexpr double pixelsPerLonRadian_ = 40.74366543152521;

    // World pixel position of a place at a zoom level. Deep zoom levels reach 2^29 pixels, so the
    // position is kept in double precision: in single precision it would fall on a grid of up to 32
    // pixels, putting lines beside their markers or outside their tile.
    struct PointF {
        double x;
        double y;
    };
    static PointF ProjectToPixels(double latitude, double longitude, int zoom);

    // Replaces the stored links by a copy and sets the rectangle the nodes cover.
    void StoreLinks(const CVXDrawLinkArray& links, const linkBounds& bounds);
    void ClearLinks();

    const CVXDrawLinkArray& storedLinks() const { return m_StoredLinks; }
    const linkBounds& bounds() const { return m_LinkBounds; }

    // The tile (x, y) at `zoom` as base64 PNG text without line breaks, or empty when no links are
    // stored, the tile lies outside the nodes' rectangle (grown by the widest pen) or encoding fails.
    QString RenderTile(int x, int y, int zoom) const;

private:
    CVXDrawLinkArray m_StoredLinks;
    linkBounds m_LinkBounds;
};
