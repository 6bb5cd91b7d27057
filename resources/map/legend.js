// The legend of the link colours, at the bottom right of the map. The swatches are the
// renderer's colour scale from good to poor, then the colour of unused links.
var LEGEND_ROWS = [
    { colour: '#00ff00', label: 'good' },
    { colour: '#40ff00' }, { colour: '#80ff00' }, { colour: '#a0ff00' },
    { colour: '#c0ff00' }, { colour: '#e0ff00' }, { colour: '#f0ff00' },
    { colour: '#ffff00', label: 'bad' },
    { colour: '#cccccc', label: 'unused' }
];

// texts: { title, good, bad, unused } in the current language.
function buildLegend(map, texts) {
    var legend = L.control({ position: 'bottomright' });
    legend.onAdd = function () {
        var box = L.DomUtil.create('div', 'legend');
        box.id = 'legend';
        var heading = L.DomUtil.create('div', 'legend-title', box);
        heading.textContent = texts.title;
        var table = L.DomUtil.create('table', '', box);
        LEGEND_ROWS.forEach(function (row) {
            var tr = L.DomUtil.create('tr', row.label ? '' : 'legend-step', table);
            var swatch = L.DomUtil.create('td', 'legend-swatch', tr);
            swatch.style.backgroundColor = row.colour;
            var label = L.DomUtil.create('td', 'legend-label', tr);
            if (row.label)
                label.textContent = texts[row.label];
        });
        L.DomEvent.disableClickPropagation(box);
        return box;
    };
    legend.addTo(map);
    return legend;
}
