import QtQuick

// Brings one row of a ListView or GridView into view: its top lands 15 % down the free space
// (alignment 0.15), animated over 280 ms on the ease-out-cubic curve or at once. The view builds
// the row on demand (positionViewAtIndex), so a row far off screen needs no retries.
QtObject {
    id: reveal

    property Flickable view
    property real alignment: 0.15
    property int duration: 280
    property int frameMs: 16
    // The owner (a page); nothing runs once it is hidden or gone.
    property Item owner

    property NumberAnimation animation: NumberAnimation {
        target: reveal.view
        property: "contentY"
        duration: reveal.duration
        easing.type: Easing.BezierSpline
        easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1.0, 1.0]
    }

    property Component frameTimer: Component {
        Timer { repeat: false }
    }

    // Runs `fn` once the next frame is out, if the owner is still shown.
    function afterFrame(fn) {
        const timer = frameTimer.createObject(owner, { interval: frameMs });
        timer.triggered.connect(() => {
            timer.destroy();
            if (owner && owner.visible)
                fn();
        });
        timer.start();
    }

    function bounded(y) {
        const top = view.originY - view.topMargin;
        const bottom = Math.max(top, view.originY + view.contentHeight + view.bottomMargin - view.height);
        return Math.max(top, Math.min(bottom, y));
    }

    function moveTo(y, animated) {
        animation.stop();
        if (animated) {
            animation.from = view.contentY;
            animation.to = y;
            animation.start();
        } else {
            view.contentY = y;
        }
    }

    // Row `index`, or a part of it: `part(item)` gives {y, height} relative to the row's item, or
    // null for the whole row. Returns whether the view has such a row.
    function showIndex(index, animated, part) {
        if (!view || index < 0 || index >= view.count)
            return false;
        animation.stop();
        view.forceLayout();
        const from = view.contentY;
        view.positionViewAtIndex(index, ListView.Beginning);
        const item = view.itemAtIndex(index);
        if (!item) {
            view.contentY = from;
            return false;
        }
        // Read while the row is built: going back to `from` may release it.
        const inner = part ? part(item) : null;
        const top = item.y + (inner ? inner.y : 0);
        const height = inner ? inner.height : item.height;
        const to = bounded(top - alignment * (view.height - height));
        view.contentY = from;
        moveTo(to, animated);
        return true;
    }

    // Scrolls the least that shows all of `item` (a row or a part of one), at once.
    function keepInView(item) {
        if (!view || !item)
            return;
        const top = item.mapToItem(view.contentItem, 0, 0).y;
        const margin = 8;
        if (top - margin < view.contentY)
            moveTo(bounded(top - margin), false);
        else if (top + item.height + margin > view.contentY + view.height)
            moveTo(bounded(Math.min(top - margin, top + item.height + margin - view.height)), false);
    }

    // The view's header (or its first row when it has none).
    function showBeginning(animated) {
        if (!view)
            return;
        view.forceLayout();
        moveTo(bounded(view.originY - view.topMargin), animated);
    }
}
