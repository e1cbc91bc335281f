import QtQuick
import QtQuick.Controls.Basic as Basic
import ZxrStudy.Core
import ZxrStudy.Appearance
import ZxrStudy.Accounts
import ZxrStudy.Updates

// The top-level page host: the window, the themed background, the navigator whose first page is
// AuthSwitch, and the notice bar. Pages pushed by name come from Router.
Basic.ApplicationWindow {
    id: shell
    objectName: "app_shell"
    // Names the page on top (a course, a video) for the taskbar, Alt+Tab and screen readers.
    title: WindowTitle.compose((navigator.currentItem && navigator.currentItem.windowTitle) || "")
    width: 1280
    height: 800
    minimumWidth: 480
    minimumHeight: 360
    visible: true
    color: AppPalette.background

    // Base colours for plain controls that do not draw with AppPalette themselves.
    palette.window: AppPalette.background
    palette.windowText: AppPalette.onSurface
    palette.base: AppPalette.surface
    palette.alternateBase: AppPalette.surfaceVariant
    palette.text: AppPalette.onSurface
    palette.button: AppPalette.surface
    palette.buttonText: AppPalette.onSurface
    palette.brightText: AppPalette.onPrimary
    palette.highlight: AppPalette.primary
    palette.highlightedText: AppPalette.onPrimary
    palette.link: AppPalette.secondary
    palette.mid: AppPalette.outline
    palette.dark: AppPalette.onSurfaceVariant
    palette.light: AppPalette.surface
    palette.shadow: AppPalette.shadow
    palette.toolTipBase: AppPalette.inverseSurface
    palette.toolTipText: AppPalette.onInverseSurface
    palette.placeholderText: AppPalette.onSurfaceVariant

    property alias navigator: navigator
    property int lastAuthKind: AuthFlow.kind

    function resetNavigation() {
        Router.popToHome();
    }

    AppNavigator {
        id: navigator
        anchors.fill: parent
        initialItem: AuthSwitch {}
    }

    // Signed out or taken over: back to the home page, which then shows the right page.
    Connections {
        target: AuthFlow
        function onStateChanged() {
            const now = AuthFlow.kind;
            const before = shell.lastAuthKind;
            shell.lastAuthKind = now;
            if (now === AuthFlow.SessionKicked || (now === AuthFlow.Unauthenticated && before !== AuthFlow.Unauthenticated))
                Qt.callLater(shell.resetNavigation);
        }
    }

    Shortcut {
        sequence: StandardKey.Back
        enabled: Router.depth > 0
        onActivated: Router.pop()
    }

    // Around the page area, outermost last: the floating support button, then the mobile and the
    // desktop update gates (their cards sit above every page and dialog).
    SupportContactButtonHost {
        objectName: "support_contact_host"
        anchors.fill: parent
        z: 900
        signedIn: AuthFlow.kind === AuthFlow.Authenticated
        session: AuthFlow.session
    }
    MobileUpdateGateHost {
        anchors.fill: parent
    }
    DesktopUpdateGateHost {
        anchors.fill: parent
    }

    NoticeBar {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        z: 1000
    }
}
