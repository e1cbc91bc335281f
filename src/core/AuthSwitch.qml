import QtQuick
import ZxrStudy

// The navigator's home page: follows the authentication state. Splash while it is initial or
// loading, a fresh login page for each unauthenticated state, the kicked page, and when signed in
// the dashboard (or a greeting while the dashboard is not part of the module).
Item {
    id: home
    objectName: "auth_switch"

    readonly property int kind: AuthFlow.kind
    readonly property string pageKind: kind === AuthFlow.Authenticated ? "home"
                                     : kind === AuthFlow.SessionKicked ? "kicked"
                                     : kind === AuthFlow.Unauthenticated ? "login" : "splash"
    readonly property bool hasDashboard: Router.hasPage("DashboardScreen")

    Loader {
        id: content
        anchors.fill: parent
        sourceComponent: home.pageKind === "home" ? signedIn
                       : home.pageKind === "kicked" ? kicked
                       : home.pageKind === "login" ? login : splash
    }

    Component {
        id: splash
        SplashScreen {}
    }

    Component {
        id: login
        LoginScreen {
            controller: LoginController {}
            loading: AuthFlow.kind === AuthFlow.AuthLoading
            message: AuthFlow.kind === AuthFlow.Unauthenticated ? AuthFlow.message : ""
            onSignInRequested: (userName, password, remember) => AuthFlow.signIn(userName, password, remember)
        }
    }

    Component {
        id: kicked
        KickedScreen {
            message: AuthFlow.message
            onAcknowledged: AuthFlow.acknowledgeKick()
        }
    }

    Component {
        id: signedIn
        Loader {
            id: dashboardLoader
            Component.onCompleted: {
                const props = { session: AuthFlow.session };
                if (home.hasDashboard)
                    setSource(Router.pageUrl("DashboardScreen"), props);
                else
                    setSource(Router.pageUrl("GreetingScreen"), props);
            }
            Connections {
                target: dashboardLoader.item
                ignoreUnknownSignals: true
                function onSignOutRequested() { AuthFlow.signOut() }
            }
        }
    }
}
