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

function emptiedLayer(layer) {
    if (!layer)
        layer = L.layerGroup().addTo(map);
    layer.clearLayers();
    return layer;
}

// `items`: one {lat, lng, label, isNew} per suggested change, in the order of the steps. A new
// node shows as a filled ghost, a node with another mounting as a ring around its marker.
function showSuggestions(items) {
    if (!bIsLoaded)
        return;
    suggestionLayer = emptiedLayer(suggestionLayer);
    items.forEach(function (item) {
        var ghost = L.circleMarker([Number(item.lat), Number(item.lng)], {
            radius: item.isNew ? 9 : 16, color: '#1F5FA8', weight: 2, dashArray: '4 3',
            fillColor: '#7FB3E6', fillOpacity: item.isNew ? 0.55 : 0.0, interactive: false
        });
        ghost.bindTooltip(overlayText(item.label), { permanent: true, direction: 'right', className: 'ghost-label' });
        ghost.addTo(suggestionLayer);
    });
}

function clearSuggestions() {
    if (suggestionLayer)
        suggestionLayer.clearLayers();
}

// `items`: one {lat, lng, colour, title} per node, drawn beneath the node markers.
function showLoad(items) {
    if (!bIsLoaded)
        return;
    loadLayer = emptiedLayer(loadLayer);
    items.forEach(function (item) {
        var disc = L.circleMarker([Number(item.lat), Number(item.lng)], {
            radius: 14, stroke: false, fillColor: String(item.colour), fillOpacity: 0.75
        });
        disc.bindTooltip(overlayText(item.title));
        disc.addTo(loadLayer);
    });
}

function clearLoad() {
    if (loadLayer)
        loadLayer.clearLayers();
}
