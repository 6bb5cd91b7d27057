// The overlay layer that shows the radio links. The page draws no lines itself: every
// 256-pixel tile is a PNG that the host renders from its stored links.

// The tile the host is asked for, or null when the row lies outside the world.
// Columns wrap around the date line, rows do not.
function normaliseTileCoord(x, y, zoom) {
    var n = Math.pow(2, zoom);
    if (y < 0 || y >= n)
        return null;
    return { x: ((x % n) + n) % n, y: y, zoom: zoom };
}

function setTileImage(tile, text) {
    while (tile.firstChild)
        tile.removeChild(tile.firstChild);
    if (!text)
        return;
    var img = document.createElement('img');
    img.width = 256;
    img.height = 256;
    img.alt = '';
    img.src = 'data:image/png;base64,' + text;
    tile.appendChild(img);
}

function createVXMapType() {
    return L.GridLayer.extend({
        options: { tileSize: 256, pane: 'overlayPane', zIndex: 0 },

        initialize: function (options) {
            L.GridLayer.prototype.initialize.call(this, options);
            this.tiles_ = {};
            this.on('tileunload', function (event) {
                delete this.tiles_[event.tile.id];
            }, this);
        },

        createTile: function (coords, done) {
            var tile = document.createElement('div');
            tile.style.width = '256px';
            tile.style.height = '256px';
            tile.id = 'x_' + coords.x + '_y_' + coords.y + '_zoom_' + coords.z;
            var normal = normaliseTileCoord(coords.x, coords.y, coords.z);
            if (!normal) {
                setTimeout(function () { done(null, tile); }, 0);
                return tile;
            }
            tile.dataset.x = normal.x;
            tile.dataset.y = normal.y;
            tile.dataset.zoom = normal.zoom;
            this.tiles_[tile.id] = tile;
            callHost('gettile', normal.x, normal.y, normal.zoom).then(function (text) {
                setTileImage(tile, text);
                done(null, tile);
            });
            return tile;
        },

        releaseTile: function () {},

        // Asks the host again for every tile on display, after the links changed.
        refreshTiles: function () {
            var tiles = this.tiles_;
            Object.keys(tiles).forEach(function (id) {
                var tile = tiles[id];
                callHost('gettile', Number(tile.dataset.x), Number(tile.dataset.y),
                         Number(tile.dataset.zoom)).then(function (text) {
                    setTileImage(tile, text);
                });
            });
        }
    });
}
