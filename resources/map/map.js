// Start-up of the map page: load the libraries, build the map and hand it to the host.
var map = null;
var projection = null;
var contextMenu = null;
var linkLayer = null;
var bAllowUserInteraction = false;
var bIsLoaded = false;
var myscriptCnt = 0;
var pageTexts = {};

var CANVAS_MIN_HEIGHT = 512;
var CANVAS_MIN_WIDTH = 700;
var CANVAS_TOP_MARGIN = 24;

function addScript(src, onload) {
    var script = document.createElement('script');
    script.src = src;
    script.async = true;
    script.defer = true;
    script.onload = onload;
    document.head.appendChild(script);
}

function addStyleSheet(href) {
    var link = document.createElement('link');
    link.rel = 'stylesheet';
    link.href = href;
    document.head.appendChild(link);
}

// Each of the four libraries counts once; the fourth starts the page.
function scriptLoaded(isContextMenu) {
    myscriptCnt += 1;
    if (myscriptCnt < 4) {
        callHost('setdownloadprogress', Math.floor(myscriptCnt * 100 / 4));
        return;
    }
    if (isContextMenu)
        callHost('setdownloadprogress', 100);
    initialize();
}

function loadScripts() {
    addStyleSheet('qrc:///map/lib/jquery-ui/smoothness/jquery-ui.min.css');
    addScript('qrc:///map/lib/leaflet/leaflet.js', function () {
        scriptLoaded(false);
        addScript('qrc:///map/contextmenu.js', function () { scriptLoaded(true); });
    });
    // jQuery UI extends jQuery, so it follows it.
    addScript('qrc:///map/lib/jquery/jquery.min.js', function () {
        scriptLoaded(false);
        addScript('qrc:///map/lib/jquery-ui/jquery-ui.min.js', function () { scriptLoaded(false); });
    });
}

function fetchTexts() {
    var wanted = {
        placeNode: IDS.PLACENODE, placeMarkerTip: IDS.PLACEMARKERTIP, addressTip: IDS.ADDRESSTIP,
        addressLabel: IDS.ADDRESSLABEL, placeNotFound: IDS.PLACENOTFOUND,
        geocoderUnavailable: IDS.GEOCODERUNAVAILABLE, deleteEntry: IDS.BUTTON_DELETE,
        closeNotice: IDS.CLOSENOTICE, markerNode: IDS.MARKER_NODE, markerAggregation: IDS.MARKER_AGGREGATION,
        markerWeak: IDS.MARKER_WEAK,
        legendTitle: IDS.LEGEND_TITLE, legendGood: IDS.LEGEND_GOOD, legendBad: IDS.LEGEND_BAD,
        legendUnused: IDS.LEGEND_UNUSED
    };
    var names = Object.keys(wanted);
    return Promise.all(names.map(function (name) { return localised(wanted[name]); }))
        .then(function (texts) {
            names.forEach(function (name, i) { pageTexts[name] = texts[i]; });
        });
}

// The map service's maximum zoom at a place: the configured deepest level.
function maxZoomAt(latLng) {
    return map ? map.getMaxZoom() : null;
}

function sizeCanvas() {
    var canvas = document.getElementById('map_canvas');
    var top = bAllowUserInteraction ? CANVAS_TOP_MARGIN : 0;
    var height = window.innerHeight - top;
    var width = window.innerWidth;
    var fitsHigh = height >= CANVAS_MIN_HEIGHT;
    var fitsWide = width >= CANVAS_MIN_WIDTH;
    canvas.style.height = (fitsHigh ? height : CANVAS_MIN_HEIGHT) + 'px';
    canvas.style.width = (fitsWide ? width : CANVAS_MIN_WIDTH) + 'px';
    document.body.style.overflowY = fitsHigh ? 'hidden' : 'auto';
    document.body.style.overflowX = fitsWide ? 'hidden' : 'auto';
    if (map)
        map.invalidateSize();
    keepBottomControlsInView();
}

// How far the canvas reaches beyond the page's view on each side, in pixels: a view smaller than
// the canvas's minimum scrolls the page, and its scroll bars take room from the view.
function canvasOutOfView() {
    var box = document.getElementById('map_canvas').getBoundingClientRect();
    var view = document.documentElement;
    return {
        left: Math.max(0, Math.round(-box.left)), top: Math.max(0, Math.round(-box.top)),
        right: Math.max(0, Math.round(box.right - view.clientWidth)),
        bottom: Math.max(0, Math.round(box.bottom - view.clientHeight))
    };
}

// A view lower than the canvas scrolls the page; the legend and the attribution at the canvas's
// bottom corners are moved up to the bottom of what is in view, so they are never cut.
function keepBottomControlsInView() {
    var hidden = canvasOutOfView().bottom;
    document.querySelectorAll('.leaflet-bottom').forEach(function (corner) {
        corner.style.bottom = hidden + 'px';
    });
    // The offline notice sits above the bottom edge by its own distance.
    var notice = document.getElementById('noticeArea');
    if (notice.dataset.bottom === undefined)
        notice.dataset.bottom = parseInt(window.getComputedStyle(notice).bottom, 10) || 0;
    notice.style.bottom = (Number(notice.dataset.bottom) + hidden) + 'px';
}

function escapeText(text) {
    var span = document.createElement('span');
    span.textContent = text;
    return span.innerHTML;
}

function createMap() {
    var settings = hostMapSettings();
    var maxZoom = Math.max(20, Number(settings.maxZoom) || 0);
    map = L.map('map_canvas', {
        center: [51.1641175, 10.4541193], zoom: 7, maxZoom: maxZoom,
        doubleClickZoom: false, zoomControl: true
    });
    // The canvas takes the focus for the arrow keys; a screen reader names it as the page is
    // named, not by the text of every marker in it.
    map.getContainer().setAttribute('aria-label', document.title);
    // The host calls setCenter on the map it was given; Leaflet names it panTo.
    map.setCenter = function (centre) {
        map.panTo(L.latLng(Number(centre.lat), Number(centre.lng)), { animate: false });
    };
    L.control.scale().addTo(map);
    setBaseLayer(settings);
}

// Without the tile server the map works on the cache or a plain background; a notice says which.
// The planner may close it; it comes back when the page is reloaded (F5) or when the service that
// answered again fails.
var noticeDismissed = false;

function showOfflineNotice(text) {
    var notice = document.getElementById('noticeArea');
    var shown = notice.style.display === 'block';
    if (noticeDismissed || (shown && notice.textContent === text))
        return;
    if (notice.parentNode !== map.getContainer())
        map.getContainer().appendChild(notice);
    notice.textContent = text;
    notice.setAttribute('role', 'status');
    var close = document.createElement('button');
    close.type = 'button';
    close.id = 'noticeClose';
    close.title = pageTexts.closeNotice || '';
    close.setAttribute('aria-label', pageTexts.closeNotice || '');
    L.DomEvent.disableClickPropagation(close);
    close.addEventListener('click', function () {
        noticeDismissed = true;
        hideOfflineNotice();
    });
    notice.appendChild(close);
    notice.style.display = 'block';
    if (!shown)
        refitMarkers();
}

function hideOfflineNotice() {
    var notice = document.getElementById('noticeArea');
    if (notice.style.display !== 'block')
        return;
    notice.style.display = 'none';
    refitMarkers();
}

// The height at the canvas's bottom that the notice covers, kept free when markers are fitted.
function noticeRoom() {
    var notice = document.getElementById('noticeArea');
    if (notice.style.display !== 'block')
        return 0;
    var canvas = map.getContainer().getBoundingClientRect();
    return Math.max(0, Math.round(canvas.bottom - notice.getBoundingClientRect().top));
}

function createContextMenu() {
    contextMenu = new ContextMenu(map, [
        { label: pageTexts.deleteEntry, eventName: 'delete', className: 'context_menu_item', id: 'menuDelete' },
        { label: document.body.dataset.toggleLabel, eventName: 'toggle', className: 'context_menu_item',
          id: 'menuToggle' },
        {}
    ]);
    contextMenu.on('menu_item_selected', function (event) {
        if (event.eventName === 'delete')
            openDeleteDialog(event.marker);
        else if (event.eventName === 'toggle')
            toggleNodeType(event.marker);
    });
}

function toggleNodeType(marker) {
    // The icon follows the choice at once, even when the host refuses the index; the host knows
    // the page flipped it and sends only what differs from that.
    marker.aggregation = !marker.aggregation;
    showIcon(marker, markerKind(marker));
    callHost('togglenodetype', markerIndex(marker)).then(function () {
        if (contextMenu)
            contextMenu.hide();
    });
}

function openDeleteDialog(marker) {
    var dialog = $('#deleteDialog');
    dialog.dialog({
        modal: true, resizable: false,
        buttons: [
            { text: dialog.data('yes'), click: function () {
                dialog.dialog('close');
                // The host removes the marker with its node.
                callHost('deleterfnode', markerIndex(marker)).then(function () {
                    if (contextMenu)
                        contextMenu.hide();
                });
            } },
            { text: dialog.data('no'), click: function () { dialog.dialog('close'); } }
        ]
    });
}

function closeDeleteDialog() {
    if (typeof $ !== 'function')
        return;
    var dialog = $('#deleteDialog');
    if (dialog.hasClass('ui-dialog-content') && dialog.dialog('isOpen'))
        dialog.dialog('close');
}

function redirectConsole() {
    var log = document.getElementById('log');
    var write = function (prefix, args) {
        var line = document.createElement('div');
        line.textContent = prefix + Array.prototype.map.call(args, function (arg) {
            if (arg !== null && typeof arg === 'object') {
                try { return JSON.stringify(arg); } catch (e) { return String(arg); }
            }
            return String(arg);
        }).join(' ');
        log.appendChild(line);
    };
    [['log', ''], ['error', 'Error: '], ['warn', 'Warning: '], ['info', 'Info: ']].forEach(function (pair) {
        var original = console[pair[0]].bind(console);
        console[pair[0]] = function () {
            write(pair[1], arguments);
            original.apply(null, arguments);
        };
    });
}

function initialize() {
    fetchTexts().then(function () {
        createMap();
        createMarkerIcons();
        projection = new MercatorProjection();
        return callHost('allowuserinteraction');
    }).then(function (allowed) {
        bAllowUserInteraction = !!allowed;
        map.on('dblclick', function (event) {
            callHost('allowuserinteraction').then(function (ok) {
                if (ok)
                    placeMarker(event.latlng);
            });
        });
        sizeCanvas();
        window.addEventListener('resize', function () {
            sizeCanvas();
            window.scrollTo(0, 0);
            refitMarkers();
        });
        window.addEventListener('scroll', keepBottomControlsInView);
        attachAddressSearch();
        setupProgressBar();
        if (bAllowUserInteraction)
            createContextMenu();
        callHost('setglobals', {});
        callHost('setmap', { zoom: map.getZoom() });
        callHost('setprojection', { tileSize: 256 });
        linkLayer = new (createVXMapType())();
        linkLayer.addTo(map);
        if (!bAllowUserInteraction) {
            document.getElementById('panel').style.display = 'none';
            document.getElementById('map_canvas').style.marginTop = '0';
            sizeCanvas();
        }
        // The host answers setloaded by sending the markers, which need all of the above.
        $('#placeButton').text(pageTexts.placeNode).attr('title', pageTexts.placeMarkerTip);
        $('#addressLabel').text(pageTexts.addressLabel).attr('title', pageTexts.addressTip);
        buildLegend(map, { title: pageTexts.legendTitle, good: pageTexts.legendGood,
                           bad: pageTexts.legendBad, unused: pageTexts.legendUnused });
        bIsLoaded = true;
        redirectConsole();
        callHost('setloaded', typeof L === 'object' ? 1 : 0);
    });
}

window.addEventListener('error', function () {
    // Left to the browser's own handling, which reports to the host's console.
    return false;
});

document.addEventListener('DOMContentLoaded', function () {
    hostReady.then(loadScripts);
});
