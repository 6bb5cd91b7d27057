// Address search against the configured geocoder (a Nominatim-style service). Its usage
// rules are kept here: at most one request per second, answers cached, and suggestions
// only once the planner has paused typing. The program's own user agent identifies it.
var GEOCODER_INTERVAL_MS = 1000;
var SUGGESTION_PAUSE_MS = 1200;
var lastGeocoderRequest = 0;
var geocoderQueue = Promise.resolve();
var geocoderCache = {};

function geocoderBase() {
    var base = String(hostMapSettings().geocoderUrl || '');
    if (!/^https?:\/\//i.test(base))
        return null;
    return base.charAt(base.length - 1) === '/' ? base : base + '/';
}

// GET path?params as JSON, queued so that requests keep their distance; null on failure.
function geocoderFetch(path, params) {
    var base = geocoderBase();
    if (!base)
        return Promise.resolve(null);
    var url = new URL(path, base);
    url.searchParams.set('format', 'jsonv2');
    Object.keys(params).forEach(function (key) { url.searchParams.set(key, params[key]); });
    var key = url.toString();
    if (geocoderCache.hasOwnProperty(key))
        return Promise.resolve(geocoderCache[key]);
    var run = function () {
        var wait = Math.max(0, lastGeocoderRequest + GEOCODER_INTERVAL_MS - Date.now());
        return new Promise(function (resolve) { setTimeout(resolve, wait); }).then(function () {
            lastGeocoderRequest = Date.now();
            return fetch(key, { headers: { 'Accept-Language': document.body.dataset.lang } })
                .then(function (response) { return response.ok ? response.json() : null; })
                .then(function (answer) {
                    // A failed request is asked again next time; the service may be back.
                    if (answer !== null)
                        geocoderCache[key] = answer;
                    return answer;
                })
                .catch(function () { return null; });
        });
    };
    var result = geocoderQueue.then(run);
    geocoderQueue = result;
    return result;
}

// Places for a text: [{ name, location: LatLng, bounds: LatLngBounds or null }]; null when no
// geocoding service answered, which the planner is told apart from a place that was not found.
function searchPlaces(text) {
    return geocoderFetch('search', { q: text, limit: 5 }).then(function (answer) {
        if (!Array.isArray(answer))
            return null;
        return answer.map(function (place) {
            var box = place.boundingbox;
            var bounds = Array.isArray(box) && box.length === 4
                ? L.latLngBounds([Number(box[0]), Number(box[2])], [Number(box[1]), Number(box[3])])
                : null;
            return { name: String(place.display_name || ''),
                     location: L.latLng(Number(place.lat), Number(place.lon)), bounds: bounds };
        }).filter(function (place) {
            return isFinite(place.location.lat) && isFinite(place.location.lng);
        });
    });
}

// The address of a position for the info window, or "..." when the service has none.
function reverseGeocode(latLng) {
    return geocoderFetch('reverse', { lat: latLng.lat, lon: latLng.lng }).then(function (answer) {
        return answer && typeof answer.display_name === 'string' ? answer.display_name : '...';
    });
}

function alertPlaceNotFound(text) {
    alert(pageTexts.placeNotFound.replace('%s', function () { return text; }));
}

// Geocodes the input and hands the places found to `use`; nothing found is an alert.
function searchInput(use) {
    var text = $('#address').val();
    if (!text)
        return;
    searchPlaces(text).then(function (places) {
        if (places === null)
            alert(pageTexts.geocoderUnavailable);
        else if (places.length === 0)
            alertPlaceNotFound(text);
        else
            use(places);
    });
}

// The place button: a node at the first place found, as a double click there would place it
// (not while a run goes or the host is busy).
function codeAddress() {
    searchInput(function (places) {
        map.panTo(places[0].location, { animate: false });
        callHost('allowuserinteraction').then(function (ok) {
            if (ok)
                placeMarker(places[0].location);
        });
    });
}

// Enter in the input: show the places found, as a search box does.
function showSearchResults() {
    searchInput(function (places) {
        var bounds = L.latLngBounds([]);
        places.forEach(function (place) {
            bounds.extend(place.bounds || place.location);
        });
        map.fitBounds(bounds);
    });
}

function attachAddressSearch() {
    var input = $('#address');
    input.on('dblclick', function () { this.select(); });
    input.on('keydown', function (event) {
        if (event.key === 'Enter') {
            input.autocomplete('close');
            showSearchResults();
        }
    });
    // The suggestions are rendered by the widget as text, never as markup.
    input.autocomplete({
        delay: SUGGESTION_PAUSE_MS,
        minLength: 3,
        source: function (request, response) {
            searchPlaces(request.term).then(function (places) {
                response((places || []).map(function (place) {
                    return { label: place.name, value: place.name, place: place };
                }));
            });
        },
        select: function (event, ui) {
            var place = ui.item.place;
            if (place && place.location)
                map.setView(place.location, 20);
            else
                input.val(ui.item.value);
        }
    });
    $('#placeButton').on('click', codeAddress);
}
