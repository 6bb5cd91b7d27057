// The legend at the bottom right of the map says what the map shows: the link quality of a
// result (the renderer's colour scale from good to poor, then unused links), or what the host
// draws instead (a route comparison, the load of the nodes). The load lies over the links, so
// its legend wins while it is shown.
var LEGEND_ROWS = [
    { colour: '#00ff00', label: 'good' },
    { colour: '#40ff00' }, { colour: '#80ff00' }, { colour: '#a0ff00' },
    { colour: '#c0ff00' }, { colour: '#e0ff00' }, { colour: '#f0ff00' },
    { colour: '#ffff00', label: 'bad' },
    { colour: '#cccccc', label: 'unused' }
];
var qualityLegend = null;
var linkLegend = null;
var loadLegend = null;

// `legend`: { title, rows: [{ colour, label }] }; a row without a label is a step of a scale.
function fillLegend(box, legend) {
    box.textContent = '';
    var heading = L.DomUtil.create('div', 'legend-title', box);
    heading.textContent = String(legend.title || '');
    var table = L.DomUtil.create('table', '', box);
    legend.rows.forEach(function (row) {
        var tr = L.DomUtil.create('tr', row.label ? '' : 'legend-step', table);
        var swatch = L.DomUtil.create('td', 'legend-swatch', tr);
        swatch.style.backgroundColor = String(row.colour);
        var label = L.DomUtil.create('td', 'legend-label', tr);
        if (row.label)
            label.textContent = String(row.label);
    });
}

function refreshLegend() {
    var box = document.getElementById('legend');
    if (box)
        fillLegend(box, loadLegend || linkLegend || qualityLegend);
}

// texts: { title, good, bad, unused } in the current language.
function buildLegend(map, texts) {
    qualityLegend = { title: texts.title, rows: LEGEND_ROWS.map(function (row) {
        return { colour: row.colour, label: row.label ? texts[row.label] : '' };
    }) };
    var legend = L.control({ position: 'bottomright' });
    legend.onAdd = function () {
        var box = L.DomUtil.create('div', 'legend');
        box.id = 'legend';
        box.setAttribute('role', 'note');
        fillLegend(box, loadLegend || linkLegend || qualityLegend);
        L.DomEvent.disableClickPropagation(box);
        return box;
    };
    legend.addTo(map);
    return legend;
}

// The host's links come with their legend; null is the link quality of a result.
function setLinkLegend(legend) {
    linkLegend = legend && Array.isArray(legend.rows) ? legend : null;
    refreshLegend();
}
