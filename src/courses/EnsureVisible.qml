import QtQuick

// Brings items of one Flickable into view: the item's top lands 15 % down the free space
// (alignment 0.15), animated over 280 ms on the ease-out-cubic curve or at once. Work is done
// "after the next frame"; an item that is not built yet is looked for again on later frames.
QtObject {
    id: helper

    property Flickable flickable
    property real alignment: 0.15
    property int duration: 280
    property int frameMs: 16
    // The owner (a page); nothing runs once it is hidden or gone.
    property Item owner

    property NumberAnimation animation: NumberAnimation {
        target: helper.flickable
        property: "contentY"
        duration: helper.duration
        easing.type: Easing.BezierSpline
        easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1.0, 1.0]
    }

    property Component frameTimer: Component {
        Timer { repeat: false }
    }

    function afterFrame(fn) {
        const timer = frameTimer.createObject(owner, { interval: frameMs });
        timer.triggered.connect(() => {
            timer.destroy();
            if (owner && owner.visible)
                fn();
        });
        timer.start();
    }

    function offsetFor(item) {
        const f = flickable;
        const top = item.mapToItem(f.contentItem, 0, 0).y;
        const wanted = top - alignment * (f.height - item.height);
        const max = Math.max(0, f.contentHeight - f.height);
        return Math.max(0, Math.min(max, wanted));
    }

    function scrollTo(item, animated) {
        if (!flickable || !item)
            return;
        const offset = offsetFor(item);
        animation.stop();
        if (animated) {
            animation.from = flickable.contentY;
            animation.to = offset;
            animation.start();
        } else {
            flickable.contentY = offset;
        }
    }

    // `find` returns the built item or null; it is asked again on up to `retries` later frames.
    function ensureVisibleWithRetry(find, retries, animated) {
        afterFrame(() => {
            const item = find();
            if (item)
                scrollTo(item, animated === undefined ? true : animated);
            else if (retries > 0)
                ensureVisibleWithRetry(find, retries - 1, animated);
        });
    }
}
