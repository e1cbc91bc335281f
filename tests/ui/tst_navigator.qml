import QtQuick
import QtTest
import ZxrStudy.Core

Item {
    id: root
    width: 800
    height: 600

    Component {
        id: navigatorComponent
        AppNavigator {
            anchors.fill: parent
            initialItem: Rectangle { objectName: "home_page"; color: "white" }
        }
    }

    TestCase {
        name: "AppNavigator"
        when: windowShown

        function test_unknownRouteShowsNotFoundWithTheFade() {
            const navigator = createTemporaryObject(navigatorComponent, root);
            compare(CurrentRouteTracker.currentRoute, "/");
            const scope = Router.push("/no-such-page", { a: 1 });
            verify(scope);
            compare(navigator.depth, 2);
            const page = navigator.currentItem;
            compare(page.objectName, "route_not_found_screen");
            compare(page.route.name, "/no-such-page");
            compare(page.route.args.a, 1);
            verify(page.opacity < 1); // fading in
            tryCompare(page, "opacity", 1, 1000);
            compare(CurrentRouteTracker.currentRoute, "/no-such-page");

            Router.pop();
            tryCompare(navigator, "depth", 1);
            compare(CurrentRouteTracker.currentRoute, "/");
        }

        function test_popToHomeLeavesOnlyTheHomePage() {
            const navigator = createTemporaryObject(navigatorComponent, root);
            Router.push("/a", {});
            Router.push("/b", {});
            compare(navigator.depth, 3);
            compare(Router.depth, 2);
            Router.popToHome();
            tryCompare(navigator, "depth", 1);
            compare(navigator.currentItem.objectName, "home_page");
            compare(Router.depth, 0);
        }
    }
}
