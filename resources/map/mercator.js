// The page's own Web-Mercator projection at tile size 256. The host stores the world
// coordinates it yields with every node, and the simulation measures distances from them,
// so the formulas must stay exactly these.
function MercatorProjection() {
    var TILE_SIZE = 256;
    this.pixelOrigin_ = { x: TILE_SIZE / 2, y: TILE_SIZE / 2 };
    this.pixelsPerLonDegree_ = TILE_SIZE / 360;
    this.pixelsPerLonRadian_ = TILE_SIZE / (2 * Math.PI);
}

function bound(value, optMin, optMax) {
    if (optMin !== null) value = Math.max(value, optMin);
    if (optMax !== null) value = Math.min(value, optMax);
    return value;
}

function degreesToRadians(deg) {
    return deg * (Math.PI / 180);
}

function radiansToDegrees(rad) {
    return rad / (Math.PI / 180);
}

// latLng: an object with lat and lng numbers (a Leaflet LatLng qualifies).
MercatorProjection.prototype.fromLatLngToPoint = function (latLng) {
    var origin = this.pixelOrigin_;
    var x = origin.x + latLng.lng * this.pixelsPerLonDegree_;
    // Truncating to 0.9999 cuts off at about 89.189 degrees, as the map tiles do.
    var siny = bound(Math.sin(degreesToRadians(latLng.lat)), -0.9999, 0.9999);
    var y = origin.y + 0.5 * Math.log((1 + siny) / (1 - siny)) * -this.pixelsPerLonRadian_;
    return { x: x, y: y };
};

MercatorProjection.prototype.fromPointToLatLng = function (point) {
    var origin = this.pixelOrigin_;
    var lng = (point.x - origin.x) / this.pixelsPerLonDegree_;
    var latRadians = (point.y - origin.y) / -this.pixelsPerLonRadian_;
    var lat = radiansToDegrees(2 * Math.atan(Math.exp(latRadians)) - Math.PI / 2);
    return { lat: lat, lng: lng };
};
