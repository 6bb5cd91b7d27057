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

// `items`: one {lat, lng, label, isNew} per suggested change, in the order of the steps.
function showSuggestions(items) {
    if (!bIsLoaded)
        return;
    suggestionLayer = emptiedLayer(suggestionLayer, 'suggestionPane', 650);
    items.forEach(function (item) {
        var ghost = L.marker([Number(item.lat), Number(item.lng)], {
            icon: ghostIcon(!!item.isNew), pane: 'suggestionPane', interactive: false, keyboard: false
        });
        ghost.bindTooltip(overlayText(item.label), { permanent: true, direction: 'right', offset: [8, -13],
                                                     pane: 'suggestionPane' });
        ghost.addTo(suggestionLayer);
    });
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
