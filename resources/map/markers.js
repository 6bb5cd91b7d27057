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

// A marker's icon element is cloned from one built once, and a marker that changes its state
// keeps its element and changes only the picture: thousands of markers parse no markup.
var iconTemplate = null;

// Leaflet is loaded after this script, so its icon class is made here.
function createMarkerIcons() {
    var MarkerIcon = L.DivIcon.extend({
        createIcon: function (oldIcon) {
            var div = oldIcon && oldIcon.tagName === 'DIV' ? oldIcon : iconTemplate.cloneNode(true);
            var look = this.options.look;
            var img = div.firstChild;
            if (img.getAttribute('src') !== look.src) {
                img.setAttribute('src', look.src);
                img.setAttribute('width', String(look.width));
            }
            this._setIconStyles(div, 'icon');
            return div;
        }
    });
    iconTemplate = document.createElement('div');
    var img = document.createElement('img');
    img.className = 'marker-img';
    img.alt = '';
    img.setAttribute('height', '26');
    iconTemplate.appendChild(img);
    Object.keys(ICON_LOOKS).forEach(function (name) {
        var look = ICON_LOOKS[name];
        markerIcons[name] = new MarkerIcon({
            className: 'vx-marker',
            look: { src: 'qrc:///map/icons/' + look.file, width: look.width },
            iconSize: [look.width, 26],
            iconAnchor: [14, 26],
            popupAnchor: [0, -26]
        });
    });
}

// The marker's icon and what a screen reader says of it: the node's name and what it is.
function showIcon(marker, name) {
    marker.iconName = name;
    if (marker.options.icon !== markerIcons[name])
        marker.setIcon(markerIcons[name]);
    var element = marker.getElement();
    if (element) {
        element.dataset.icon = name;
        element.title = marker.options.title || '';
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
    marker.addTo(map);
    showIcon(marker, markerKind(marker));
    lastMarker = marker;
    return marker;
}

// A marker placed by the planner, by double click or from the address search.
function placeMarker(latLng) {
    var marker = newMarker(L.latLng(latLng).wrap(), true, false, '');
    marker.fromHost = false;
    markers.push(marker);
    if (changeZoom) {
        changeZoom = false;
        map.setView(marker.getLatLng(), 20);
    }
    marker.on(markerHandlers);
    return sendPoints();
}

// One set of handlers serves every marker (`this` is the marker).
var markerHandlers = {
    click: function () {
        var marker = this;
        callHost('setlectrfnode', markerIndex(marker));
        var allowed = marker.fromHost ? callHost('allowuserinteraction') : Promise.resolve(true);
        allowed.then(function (ok) {
            if (ok)
                openInfoWindow(marker);
        });
    },
    dragstart: function () {
        this.dragStart_ = this.getLatLng();
        this.dragAllowed_ = this.fromHost ? callHost('allowuserinteraction') : Promise.resolve(true);
    },
    dragend: function () {
        var marker = this;
        var allowed = marker.dragAllowed_ || Promise.resolve(true);
        allowed.then(function (ok) {
            if (!ok) {
                // The host refused the drag (busy or a run going): the node keeps its place.
                marker.setLatLng(marker.dragStart_);
                return;
            }
            sendPoints();
        });
    },
    contextmenu: function (event) {
        var marker = this;
        callHost('allowuserinteraction').then(function (ok) {
            if (ok && contextMenu)
                contextMenu.show(event.latlng, marker);
        });
    }
};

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

function descriptionTitle(d) {
    return String(d.title === undefined ? '' : d.title);
}

// A marker of the host's description. An empty node slot keeps its place in the list but is
// neither shown nor fitted into view, and takes no clicks.
function markerFromDescription(d) {
    var marker = newMarker(L.latLng(Number(d.lat), Number(d.lng)), !!d.draggable, !!d.aggregation,
                           descriptionTitle(d));
    marker.fromHost = true;
    if (d.hazard)
        showIcon(marker, markerKind(marker) + '-hazard');
    marker.empty = !!d.empty;
    if (marker.empty)
        marker.setOpacity(0);
    else
        marker.on(markerHandlers);
    return marker;
}

// Brings a marker to the host's description; only what differs is touched.
function applyDescription(marker, d) {
    var lat = Number(d.lat), lng = Number(d.lng);
    var at = marker.getLatLng();
    if (at.lat !== lat || at.lng !== lng)
        marker.setLatLng(L.latLng(lat, lng));
    marker.fromHost = true;
    marker.options.title = descriptionTitle(d);
    var draggable = !!d.draggable;
    marker.options.draggable = draggable;
    if (marker.dragging && marker.dragging.enabled() !== draggable) {
        if (draggable)
            marker.dragging.enable();
        else
            marker.dragging.disable();
    }
    marker.aggregation = !!d.aggregation;
    showIcon(marker, markerKind(marker) + (d.hazard ? '-hazard' : ''));
    var empty = !!d.empty;
    if (empty !== !!marker.empty) {
        marker.empty = empty;
        marker.setOpacity(empty ? 0 : 1);
        if (empty)
            marker.off(markerHandlers);
        else
            marker.on(markerHandlers);
    }
}

// Page functions called by the host.

// Appends one marker per description; unless `fit` is false, the map then moves to show them.
function addMarkers(descriptions, fit) {
    var positions = [];
    var moveMap = fit !== false;
    Array.prototype.forEach.call(descriptions || [], function (d) {
        var marker = markerFromDescription(d);
        markers.push(marker);
        if (marker.empty)
            return;
        if (changeZoom && moveMap) {
            changeZoom = false;
            map.setZoom(20);
        }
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
    // covers the bottom of the part in view; at most half of that part is given up for it.
    var inView = map.getSize().y - out.top - out.bottom;
    var notice = Math.max(0, noticeRoom() - out.bottom);
    var bottom = out.bottom + Math.min(notice > 0 ? notice + 4 : 0, Math.round(inView / 2));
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
// page showed before. The page's markers take the new descriptions in place, so that thousands of
// markers need no new elements.
function replaceMarkers(descriptions, fit) {
    var list = Array.prototype.slice.call(descriptions || []);
    markers.forEach(stopAnimation);
    // The menu and the question were about a marker that may be another node's now.
    if (contextMenu)
        contextMenu.hide();
    closeDeleteDialog();
    markerFit = null;
    var kept = Math.min(markers.length, list.length);
    markers.splice(kept).forEach(function (marker) { marker.remove(); });
    for (var i = 0; i < kept; ++i)
        applyDescription(markers[i], list[i]);
    addMarkers(list.slice(kept), false);
    lastMarker = markers.length > 0 ? markers[markers.length - 1] : null;
    var positions = markers.filter(function (marker) { return !marker.empty; })
        .map(function (marker) { return marker.getLatLng(); });
    if (fit === false || positions.length === 0)
        return;
    if (changeZoom) {
        changeZoom = false;
        map.setZoom(20);
    }
    fitMarkers(L.latLngBounds(positions), map.getZoom());
}

// The host's changes are made to the `count` markers it sent before; a page that holds another
// number lost its state and starts afresh, and the host sends the full list then.
function markersAsSent(count) {
    if (markers.length === Number(count))
        return true;
    location.reload();
    return false;
}

// The host's changes of markers it sent before, each description with the index of its marker;
// the map stays where it is.
function updateMarkers(changes, count) {
    if (!markersAsSent(count))
        return;
    Array.prototype.forEach.call(changes || [], function (d) {
        var marker = markers[Number(d.index)];
        if (marker)
            applyDescription(marker, d);
    });
    markerFit = null;
}

// The host's nodes from `start` on changed in number: `deleteCount` markers there go, one marker
// per description takes their place, and the markers after them move along.
function spliceMarkers(start, deleteCount, descriptions, count) {
    if (!markersAsSent(count))
        return;
    var removed = markers.splice(start, deleteCount);
    removed.forEach(function (marker) {
        stopAnimation(marker);
        marker.remove();
    });
    var added = Array.prototype.map.call(descriptions || [], markerFromDescription);
    Array.prototype.splice.apply(markers, [start, 0].concat(added));
    lastMarker = markers.length > 0 ? markers[markers.length - 1] : null;
    markerFit = null;
    // The menu and the question may have been about a marker that is gone now.
    if (removed.length > 0) {
        if (contextMenu)
            contextMenu.hide();
        closeDeleteDialog();
    }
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
    showIcon(marker, marker.iconName);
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
