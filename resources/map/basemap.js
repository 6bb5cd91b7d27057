// The base map: tiles the host serves (from the tile service through its cache, or from an offline
// map), and the notice that says where they come from when the service is not reached.
var baseLayer = null;
var baseNoticeTimer = null;

// Builds the base layer from the host's settings (again when the host opens or closes an offline
// map). Tiles deeper than the source offers are drawn enlarged from its deepest level.
function setBaseLayer(settings) {
    if (!map)
        return;
    if (baseLayer)
        baseLayer.remove();
    var options = {
        maxZoom: map.getMaxZoom(), minNativeZoom: Number(settings.minNativeZoom) || 0,
        maxNativeZoom: Number(settings.maxNativeZoom) || 19,
        attribution: escapeText(String(settings.attribution || ''))
    };
    var b = settings.bounds;
    if (b)
        options.bounds = L.latLngBounds([Number(b.south), Number(b.west)], [Number(b.north), Number(b.east)]);
    baseLayer = L.tileLayer(String(settings.tileUrl || ''), options);
    baseLayer.on('load tileerror', scheduleBaseNotice);
    baseLayer.addTo(map);
    baseLayer.bringToBack();
    map.off('moveend', scheduleBaseNotice);
    map.on('moveend', scheduleBaseNotice);
    // An offline map of an area without nodes is shown whole.
    if (options.bounds && typeof markers !== 'undefined' && markers.length === 0)
        map.fitBounds(options.bounds, { animate: false });
    scheduleBaseNotice();
}

function scheduleBaseNotice() {
    clearTimeout(baseNoticeTimer);
    baseNoticeTimer = setTimeout(updateBaseNotice, 150);
}

// The tiles in view at the level the base layer asks for them.
function baseTilesInView() {
    var zoom = map.getZoom();
    var tileZoom = Math.round(zoom);
    tileZoom = Math.min(Math.max(tileZoom, baseLayer.options.minNativeZoom), baseLayer.options.maxNativeZoom);
    var scale = Math.pow(2, tileZoom - zoom) / 256;
    var bounds = map.getPixelBounds();
    return {
        zoom: tileZoom,
        x0: Math.floor(bounds.min.x * scale), y0: Math.floor(bounds.min.y * scale),
        x1: Math.floor((bounds.max.x - 1) * scale), y1: Math.floor((bounds.max.y - 1) * scale)
    };
}

function updateBaseNotice() {
    if (!map || !baseLayer)
        return;
    var view = baseTilesInView();
    callHost('basemapnotice', view.zoom, view.x0, view.y0, view.x1, view.y1).then(function (text) {
        if (text) {
            showOfflineNotice(String(text));
        } else {
            noticeDismissed = false;
            hideOfflineNotice();
        }
    });
}
