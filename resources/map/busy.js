// Busy display while the host runs a simulation or applies links: a dark page with a
// spinner and an orange progress bar.
var progressBarReady = false;

function setupProgressBar() {
    var bar = $('#progressbar');
    var label = $('.progress-label');
    bar.progressbar({
        value: false,
        change: function () {
            var value = bar.progressbar('value');
            label.text(value === false ? '' : value + '%');
        },
        complete: function () {
            label.text('Complete!');
        }
    });
    bar.hide();
    progressBarReady = true;
}

function setBusy() {
    document.documentElement.classList.add('loading');
    document.getElementById('map_canvas').style.opacity = 0;
    if (!progressBarReady)
        return;
    var bar = $('#progressbar');
    bar.css('height', '1.2em');
    bar.find('.ui-progressbar-value').css('height', '1em');
    bar.progressbar('option', 'value', false);
    bar.show();
}

function removeBusy() {
    document.documentElement.classList.remove('loading');
    document.getElementById('map_canvas').style.opacity = 1;
    if (progressBarReady)
        $('#progressbar').hide();
}

function progressMyBar(percent) {
    if (!progressBarReady)
        return;
    var bar = $('#progressbar');
    bar.show();
    bar.progressbar('option', 'value', Number(percent));
}

// F5 would reload the page in the middle of a run; the host decides about reloads then.
document.addEventListener('keydown', function (event) {
    if (event.key === 'F5' && document.documentElement.classList.contains('loading'))
        event.preventDefault();
}, true);
