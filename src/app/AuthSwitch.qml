import QtQuick
import ZxrStudy.Accounts
import ZxrStudy.Courses
import ZxrStudy.Updates

// The navigator's home page: follows the authentication state. Splash while it is initial or
// loading, a fresh login page for each unauthenticated state, the kicked page, and when signed in
// the dashboard.
Item {
    id: home
    objectName: "auth_switch"

    readonly property int kind: AuthFlow.kind
    readonly property string pageKind: kind === AuthFlow.Authenticated ? "home"
                                     : kind === AuthFlow.SessionKicked ? "kicked"
                                     : kind === AuthFlow.Unauthenticated ? "login" : "splash"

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
        DashboardScreen {
            // The session as it was when the dashboard opened; a new sign-in builds a new one.
            session: AuthFlow.signedIn
            onSignOutRequested: AuthFlow.signOut()
            // First shown, or on top again: the desktop check, then the mobile one (neither waits).
            onBecameVisible: {
                DesktopUpdaterService.startDashboardCheck();
                MobileUpdaterService.startCheck("dashboard");
            }
        }
    }
}
