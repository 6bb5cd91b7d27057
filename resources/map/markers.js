// The node markers. Marker k is node k of the network the host shows, so every
// function here keeps `markers` in the host's node order.
var markers = [];
var lastMarker = null;
var changeZoom = true;

// The four round icons, 26 pixels high and anchored at their bottom centre.
var ICON_LOOKS = {
    'grey': { file: 'marker-grey.svg', width: 27 },
    'blue': { file: 'marker-blue.svg', width: 26 },
    'grey-hazard': { file: 'marker-grey-hazard.svg', width: 27 },
    'blue-hazard': { file: 'marker-blue-hazard.svg', width: 27 }
};
var markerIcons = {};

function createMarkerIcons() {
    Object.keys(ICON_LOOKS).forEach(function (name) {
        var look = ICON_LOOKS[name];
        markerIcons[name] = L.divIcon({
            className: 'vx-marker',
            html: '<img class="marker-img" alt="" width="' + look.width + '" height="26" src="qrc:///map/icons/'
                  + look.file + '">',
            iconSize: [look.width, 26],
            iconAnchor: [14, 26],
            popupAnchor: [0, -26]
        });
    });
}

function showIcon(marker, name) {
    marker.iconName = name;
    marker.setIcon(markerIcons[name]);
    var element = marker.getElement();
    if (element) {
        element.dataset.icon = name;
        element.title = marker.options.title || '';
        // A screen reader finds the node by its name and hears what it is.
        var state = [marker.aggregation ? pageTexts.markerAggregation : pageTexts.markerNode];
        if (name.indexOf('-hazard') >= 0)
            state.push(pageTexts.markerWeak);
        element.setAttribute('role', 'button');
        element.setAttribute('aria-label', [marker.options.title || ''].concat(state).filter(Boolean).join(', '));
    }
}

function markerKind(marker) {
    return marker.aggregation ? 'blue' : 'grey';
}

// The marker's position in `markers`, or -1.
function markerIndex(marker) {
    return markers.indexOf(marker);
}

function worldPoints() {
    return markers.map(function (marker) {
        var position = marker.getLatLng();
        var world = projection.fromLatLngToPoint(position);
        return { lat: position.lat, lng: position.lng, x: world.x, y: world.y };
    });
}

// Tells the host every marker's position; it creates the nodes of new markers.
function sendPoints() {
    return callHost('setpoints', worldPoints());
}

function newMarker(latLng, draggable, aggregation, title) {
    var marker = L.marker(latLng, { draggable: draggable, title: title || '', keyboard: false,
                                    icon: markerIcons[aggregation ? 'blue' : 'grey'] });
    marker.aggregation = aggregation;
    marker.iconName = aggregation ? 'blue' : 'grey';
    marker.addTo(map);
    showIcon(marker, marker.iconName);
    markers.push(marker);
    lastMarker = marker;
    return marker;
}

// A marker placed by the planner, by double click or from the address search.
function placeMarker(latLng) {
    var marker = newMarker(L.latLng(latLng).wrap(), true, false, '');
    marker.fromHost = false;
    if (changeZoom) {
        changeZoom = false;
        map.setView(marker.getLatLng(), 20);
    }
    attachMarkerHandlers(marker);
    return sendPoints();
}

function attachMarkerHandlers(marker) {
    marker.on('click', function () {
        callHost('setlectrfnode', markerIndex(marker));
        var allowed = marker.fromHost ? callHost('allowuserinteraction') : Promise.resolve(true);
        allowed.then(function (ok) {
            if (ok)
                openInfoWindow(marker);
        });
    });
    marker.on('dragstart', function () {
        marker.dragStart_ = marker.getLatLng();
        marker.dragAllowed_ = marker.fromHost ? callHost('allowuserinteraction') : Promise.resolve(true);
    });
    marker.on('dragend', function () {
        var allowed = marker.dragAllowed_ || Promise.resolve(true);
        allowed.then(function (ok) {
            if (!ok) {
                // The host refused the drag (busy or a run going): the node keeps its place.
                marker.setLatLng(marker.dragStart_);
                return;
            }
            sendPoints();
        });
    });
    marker.on('contextmenu', function (event) {
        callHost('allowuserinteraction').then(function (ok) {
            if (ok && contextMenu)
                contextMenu.show(event.latlng, marker);
        });
    });
}

function openInfoWindow(marker) {
    var index = markerIndex(marker);
    Promise.all([callHost('getrfnodename', index), reverseGeocode(marker.getLatLng())])
        .then(function (answers) {
            var box = document.createElement('div');
            box.className = 'info-window';
            var nameLine = document.createElement('div');
            nameLine.textContent = 'Name:' + (answers[0] || '');
            var addressLine = document.createElement('div');
            addressLine.textContent = 'Address: ' + answers[1];
            box.appendChild(nameLine);
            box.appendChild(addressLine);
            L.popup({ offset: [0, -22] }).setLatLng(marker.getLatLng()).setContent(box).openOn(map);
        });
}

function stopAnimation(marker) {
    var element = marker.getElement();
    if (element)
        element.classList.remove('bouncing');
}

// A marker function called with no markers means the page lost its state: start afresh.
function markersLost() {
    if (markers.length === 0) {
        location.reload();
        return true;
    }
    return false;
}

// Page functions called by the host.

// Appends one marker per description; unless `fit` is false, the map then moves to show them.
function addMarkers(descriptions, fit) {
    var positions = [];
    var moveMap = fit !== false;
    Array.prototype.forEach.call(descriptions || [], function (d) {
        var marker = newMarker(L.latLng(Number(d.lat), Number(d.lng)), !!d.draggable, !!d.aggregation,
                               String(d.title === undefined ? '' : d.title));
        marker.fromHost = true;
        // An empty node slot keeps its place in the list but is neither shown nor fitted into view.
        if (d.empty) {
            marker.setOpacity(0);
            return;
        }
        if (changeZoom && moveMap) {
            changeZoom = false;
            map.setZoom(20);
        }
        attachMarkerHandlers(marker);
        positions.push(marker.getLatLng());
    });
    if (positions.length === 0 || !moveMap)
        return;
    fitMarkers(L.latLngBounds(positions), map.getZoom());
}

// The last fit of the markers, while the map still shows the view it gave: until the planner (or
// the host) moves the map or the markers are sent anew, a change of the window's size fits them
// again.
var markerFit = null;

// Fits the view to `bounds` in the part of the canvas that is in view, with room for the icons at
// its edges, and no deeper than the map service's level there (or `cap` where it tells none).
function fitMarkers(bounds, cap) {
    var out = canvasOutOfView();
    map.once('moveend', function () {
        // The base tiles tell their deepest level per place no better than the setting does.
        var answer = maxZoomAt(bounds.getCenter());
        var limit = answer !== null ? answer : cap;
        if (map.getZoom() > limit)
            map.setZoom(limit, { animate: false });
        markerFit = { bounds: bounds, cap: cap, centre: map.getCenter(), zoom: map.getZoom() };
    });
    // An icon stands above its position, about half its width to either side. The offline notice
    // covers the canvas's bottom; at most half the canvas is given up for it.
    var bottom = Math.max(out.bottom, Math.min(noticeRoom() + 4, Math.round(map.getSize().y / 2)));
    map.fitBounds(bounds, { animate: false, paddingTopLeft: [out.left + 14, out.top + 26],
                            paddingBottomRight: [out.right + 14, bottom] });
}

function refitMarkers() {
    if (!markerFit)
        return;
    // A resize keeps the map's centre; anything else that moved it was the planner's or the host's.
    var moved = map.getZoom() !== markerFit.zoom
                || map.latLngToContainerPoint(markerFit.centre).distanceTo(map.getSize().divideBy(2)) > 1;
    if (moved)
        markerFit = null;
    else
        fitMarkers(markerFit.bounds, markerFit.cap);
}

// The host's full resend: its nodes replace every marker, so marker k is node k whatever the
// page showed before.
function replaceMarkers(descriptions, fit) {
    deleteAllMarkers();
    addMarkers(descriptions, fit);
}

function deleteAllMarkers() {
    markers.forEach(function (marker) {
        stopAnimation(marker);
        marker.remove();
    });
    markers = [];
    lastMarker = null;
    markerFit = null;
    // The menu and the question were about a marker that is gone now.
    if (contextMenu)
        contextMenu.hide();
    closeDeleteDialog();
}

function removeMarker(index) {
    var marker = markers[index];
    if (!marker)
        return;
    stopAnimation(marker);
    marker.remove();
    markers.splice(index, 1);
}

function setRFNodeTitle(index, title) {
    var marker = markers[index];
    if (!marker)
        return;
    marker.options.title = String(title);
    var element = marker.getElement();
    if (element)
        element.title = marker.options.title;
}

function setAggregationStatus(index, flag) {
    if (!bIsLoaded || markersLost() || !markers[index])
        return;
    var marker = markers[index];
    marker.aggregation = !!flag;
    showIcon(marker, markerKind(marker));
}

function setHazard(index, flag) {
    if (!bIsLoaded || markersLost() || !markers[index])
        return;
    var marker = markers[index];
    showIcon(marker, markerKind(marker) + (flag ? '-hazard' : ''));
}

function removeAllHazards() {
    markers.forEach(function (marker, index) {
        stopAnimation(marker);
        setHazard(index, false);
    });
}

function animateMarker(index) {
    if (!bIsLoaded || markersLost() || !markers[index])
        return;
    var marker = markers[index];
    var element = marker.getElement();
    if (element)
        element.classList.add('bouncing');
    setTimeout(function () {
        if (markerIndex(marker) >= 0)
            stopAnimation(marker);
    }, 1500);
}

function redrawLinks() {
    if (linkLayer)
        linkLayer.refreshTiles();
}
