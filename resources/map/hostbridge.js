// The host object `external` reached over the web channel. Its methods answer
// asynchronously, so callHost returns a promise of the method's result.
var hostObject = null;

// Resolves with the host object (or null outside the program) once the channel is up.
var hostReady = new Promise(function (resolve) {
    if (typeof qt === 'undefined' || !qt.webChannelTransport) {
        resolve(null);
        return;
    }
    new QWebChannel(qt.webChannelTransport, function (channel) {
        var host = channel.objects.external;
        // The host's method names are matched without regard to case, so that
        // callers may write setLoaded as well as setloaded.
        var byLowerName = {};
        Object.keys(host).forEach(function (name) {
            if (typeof host[name] === 'function')
                byLowerName[name.toLowerCase()] = host[name];
        });
        hostObject = new Proxy(host, {
            get: function (target, prop) {
                if (typeof prop === 'string' && !(prop in target)) {
                    var method = byLowerName[prop.toLowerCase()];
                    if (method)
                        return method;
                }
                return target[prop];
            }
        });
        try {
            window.external = hostObject;
        } catch (e) {
            // Some engines keep window.external read-only; hostObject serves alone then.
        }
        resolve(hostObject);
    });
});

// Calls a host method by name; a call that throws is shown in an alert box.
function callHost(name) {
    var args = Array.prototype.slice.call(arguments, 1);
    return new Promise(function (resolve) {
        var host = hostObject;
        if (!host) {
            resolve(undefined);
            return;
        }
        try {
            args.push(function (result) { resolve(result); });
            host[name].apply(host, args);
        } catch (e) {
            alert(String(e));
            resolve(undefined);
        }
    });
}

// The host's settings for the map services, read when the channel came up.
function hostMapSettings() {
    return (hostObject && hostObject.mapSettings) || {};
}

// The text of a string identifier in the current language.
function localised(id) {
    return callHost('getlocalisedstring', id).then(function (text) {
        return typeof text === 'string' ? text : '';
    });
}
