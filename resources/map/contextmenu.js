// The marker context menu: a small overlay on the map that raises "menu_item_selected"
// with the position, the item's event name and the marker. Choosing an item leaves the
// menu open; any click on the map closes it.
var ContextMenu = L.Evented.extend({
    // items: [{ label, eventName, className, id }]; one without label or event name is a separator.
    initialize: function (map, items) {
        this.map_ = map;
        this.position_ = null;
        this.marker_ = null;
        var menu = L.DomUtil.create('div', 'context_menu');
        menu.style.position = 'absolute';
        menu.style.display = 'none';
        items.forEach(function (item) {
            if (!item.label || !item.eventName) {
                L.DomUtil.create('div', 'context_menu_separator', menu);
                return;
            }
            var element = L.DomUtil.create('div', item.className || 'context_menu_item', menu);
            if (item.id)
                element.id = item.id;
            element.style.cursor = 'pointer';
            element.style.whiteSpace = 'nowrap';
            element.textContent = item.label;
            L.DomEvent.on(element, 'click', function (event) {
                L.DomEvent.stop(event);
                this.fire('menu_item_selected', {
                    latLng: this.position_, eventName: item.eventName, marker: this.marker_
                });
            }, this);
        }, this);
        L.DomEvent.disableClickPropagation(menu);
        L.DomEvent.on(menu, 'contextmenu', L.DomEvent.stop);
        map.getContainer().appendChild(menu);
        this.menu_ = menu;
        map.on('click', this.hide, this);
    },

    show: function (position, marker) {
        this.position_ = position;
        this.marker_ = marker;
        this.menu_.style.display = 'block';
        this.draw_();
    },

    hide: function () {
        this.menu_.style.display = 'none';
    },

    isVisible: function () {
        return this.menu_.style.display !== 'none';
    },

    draw_: function () {
        if (!this.position_)
            return;
        var size = this.map_.getSize();
        var point = this.map_.latLngToContainerPoint(this.position_);
        var width = this.menu_.offsetWidth;
        var height = this.menu_.offsetHeight;
        // Open to the right and just above the position, or to the other side where the
        // menu would leave the map.
        var x = point.x + 10;
        if (x > size.x - width - 10)
            x = point.x - width - 10;
        var y = point.y > size.y - height + 5 ? point.y - height + 5 : point.y - 5;
        this.menu_.style.left = x + 'px';
        this.menu_.style.top = y + 'px';
    }
});
