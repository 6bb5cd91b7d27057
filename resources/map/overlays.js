// What the host draws over the node markers without adding markers: the changes suggested for a
// weak layout, and the load of every node. Neither enters `markers`, so marker k stays node k.
var suggestionLayer = null;
var loadLayer = null;

// Text from a project reaches the page as text only.
function overlayText(text) {
    var span = document.createElement('span');
    span.textContent = String(text);
    return span;
}

// A pane of its own keeps each overlay at its depth: the load beneath the markers, the
// suggestions above them.
function emptiedLayer(layer, pane, depth) {
    if (!layer) {
        map.createPane(pane).style.zIndex = depth;
        layer = L.layerGroup().addTo(map);
    }
    layer.clearLayers();
    return layer;
}

// A ring centred on a marker's round icon (26 pixels high, anchored at its bottom centre); a new
// node's ring holds a faint marker of its own.
function ghostIcon(isNew) {
    var html = isNew ? '<img alt="" width="27" height="26" src="qrc:///map/icons/marker-grey.svg">' : '';
    return L.divIcon({ className: isNew ? 'vx-ghost vx-ghost-new' : 'vx-ghost', html: html,
                       iconSize: [36, 36], iconAnchor: [18, 31] });
}

// Where a ghost's label may stand, tried in this order: beside the ring, then above or below it.
// `box` gives the label's rectangle for a ring whose marker position is p, in pixels.
var GHOST_LABEL_SIDES = [
    { direction: 'right', offset: [8, -13], box: function (p, w, h) { return [p.x + 14, p.y - 13 - h / 2, w, h]; } },
    { direction: 'left', offset: [-8, -13], box: function (p, w, h) { return [p.x - 14 - w, p.y - 13 - h / 2, w, h]; } },
    { direction: 'top', offset: [0, -31], box: function (p, w, h) { return [p.x - w / 2, p.y - 37 - h, w, h]; } },
    { direction: 'bottom', offset: [0, 5], box: function (p, w, h) { return [p.x - w / 2, p.y + 11, w, h]; } }
];
var GHOST_GAP = 2; // pixels kept free between rings and labels

function boxesOverlap(a, b) {
    return a[0] < b[0] + b[2] + GHOST_GAP && b[0] < a[0] + a[2] + GHOST_GAP
           && a[1] < b[1] + b[3] + GHOST_GAP && b[1] < a[1] + a[3] + GHOST_GAP;
}

// The side of each label at `zoom` such that no ring or label covers another, or null.
function ghostLabelSides(ghosts, sizes, zoom) {
    var points = ghosts.map(function (ghost) { return map.project(ghost.getLatLng(), zoom); });
    var taken = points.map(function (p) { return [p.x - 18, p.y - 31, 36, 36]; });
    for (var i = 0; i < taken.length; ++i)
        for (var j = 0; j < i; ++j)
            if (boxesOverlap(taken[i], taken[j]))
                return null;
    var sides = [];
    for (var k = 0; k < ghosts.length; ++k) {
        var free = GHOST_LABEL_SIDES.filter(function (side) {
            var box = side.box(points[k], sizes[k].w, sizes[k].h);
            return !taken.some(function (other) { return boxesOverlap(box, other); });
        })[0];
        if (!free)
            return null;
        taken.push(free.box(points[k], sizes[k].w, sizes[k].h));
        sides.push(free);
    }
    return sides;
}

// Shows the ghosts at the shallowest zoom, from the one that fits them all, at which neither
// they nor their labels cover each other.
function zoomToGhosts(ghosts, sizes) {
    var bounds = L.latLngBounds(ghosts.map(function (ghost) { return ghost.getLatLng(); }));
    var out = canvasOutOfView();
    var fitted = Math.min(map.getBoundsZoom(bounds.pad(0.15), false, L.point(out.left + out.right + 200,
                                                                             out.top + out.bottom + 80)),
                          map.getMaxZoom());
    var zoom = Math.max(fitted, 0);
    var sides = ghostLabelSides(ghosts, sizes, zoom);
    while (!sides && zoom < map.getMaxZoom())
        sides = ghostLabelSides(ghosts, sizes, ++zoom);
    ghosts.forEach(function (ghost, k) {
        var side = sides ? sides[k] : GHOST_LABEL_SIDES[0];
        var tooltip = ghost.getTooltip();
        tooltip.options.direction = side.direction;
        tooltip.options.offset = L.point(side.offset);
    });
    map.setView(bounds.getCenter(), zoom, { animate: false });
    ghosts.forEach(function (ghost) { ghost.getTooltip().update(); });
}

// `items`: one {lat, lng, label, isNew} per suggested change, in the order of the steps.
function showSuggestions(items) {
    if (!bIsLoaded)
        return;
    suggestionLayer = emptiedLayer(suggestionLayer, 'suggestionPane', 650);
    var ghosts = items.map(function (item) {
        var ghost = L.marker([Number(item.lat), Number(item.lng)], {
            icon: ghostIcon(!!item.isNew), pane: 'suggestionPane', interactive: false, keyboard: false
        });
        ghost.bindTooltip(overlayText(item.label), { permanent: true, direction: 'right', offset: [8, -13],
                                                     pane: 'suggestionPane', className: 'vx-ghost-label' });
        ghost.addTo(suggestionLayer);
        return ghost;
    });
    if (!ghosts.length)
        return;
    var sizes = ghosts.map(function (ghost) {
        var element = ghost.getTooltip().getElement();
        return { w: element.offsetWidth, h: element.offsetHeight };
    });
    markerFit = null;
    zoomToGhosts(ghosts, sizes);
}

function clearSuggestions() {
    if (suggestionLayer)
        suggestionLayer.clearLayers();
}

// `items`: one {lat, lng, colour, title} per node: a disc behind the node's marker; `legend`
// says what the colours mean.
function showLoad(items, legend) {
    if (!bIsLoaded)
        return;
    loadLegend = legend && Array.isArray(legend.rows) ? legend : null;
    refreshLegend();
    loadLayer = emptiedLayer(loadLayer, 'loadPane', 550);
    items.forEach(function (item) {
        var disc = L.marker([Number(item.lat), Number(item.lng)], {
            icon: L.divIcon({ className: 'vx-load', iconSize: [30, 30], iconAnchor: [15, 28] }),
            pane: 'loadPane', keyboard: false
        });
        disc.on('add', function () { disc.getElement().style.backgroundColor = String(item.colour); });
        disc.bindTooltip(overlayText(item.title));
        disc.addTo(loadLayer);
    });
}

function clearLoad() {
    loadLegend = null;
    refreshLegend();
    if (loadLayer)
        loadLayer.clearLayers();
}
