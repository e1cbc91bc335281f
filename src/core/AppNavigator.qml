import QtQuick
import QtQuick.Controls.Basic as Basic
import ZxrStudy.Core

// The one navigator: its first page is the home page, every other page is pushed by Router
// and built from the page's RouteScope (pages declare `required property RouteScope route`, and
// `args` and a property per holder as the route gives them).
Basic.StackView {
    id: navigator
    objectName: "navigator"

    // Desktop fade: in over 100 ms, out over 300 ms on the ease-out curve (0, 0, 0.58, 1);
    // the covered page stays as it is underneath.
    pushEnter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 100
            easing.type: Easing.BezierSpline; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
    }
    pushExit: Transition { PauseAnimation { duration: 100 } }
    popEnter: Transition {
        PropertyAction { property: "opacity"; value: 1 }
        PauseAnimation { duration: 300 }
    }
    // The same curve walked backwards, as the route's animation runs in reverse.
    popExit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 300
            easing.type: Easing.BezierSpline; easing.bezierCurve: [0.42, 0, 1, 1, 1, 1] }
    }
    replaceEnter: pushEnter
    replaceExit: pushExit

    Connections {
        target: Router
        function onPushRequested(scope) {
            const page = navigator.push(scope.pageUrl, scope.initialProperties);
            if (page)
                Router.attach(scope, page);
            else
                Router.discard(scope);
        }
        function onPopRequested() { navigator.pop() }
        function onPopToHomeRequested() { navigator.pop(null) }
    }
}
