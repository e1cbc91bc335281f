import QtQuick
import QtQuick.Controls.Basic as Basic
import ZxrStudy.Core
import ZxrStudy.Appearance
import ZxrStudy.Password

// The forgotten-password page: e-mail, code, new password. When the new password is accepted the
// page closes and answers its opener with the e-mail; the back button closes it with no answer.
Rectangle {
    id: page
    objectName: "password_reset_screen"

    property RouteScope route
    // PasswordResetFlow (or anything with the same members).
    property QtObject flow

    signal closed(string email)

    color: AppPalette.background

    function close(email) {
        closed(email);
        if (route)
            route.finish(email);
    }

    // The step on screen: its kind, and for the code step the code's issue. The code step's view
    // belongs to one code, so a new code gets a fresh view (empty field, no message of the old
    // code, countdowns from the new values).
    property string shownStep: ""
    function stepKey() {
        if (!flow)
            return "";
        return flow.kind === PasswordResetFlow.CodeStep ? "code-" + flow.issue : "step-" + flow.kind;
    }

    Connections {
        target: page.flow
        function onStateChanged() {
            if (page.flow.kind === PasswordResetFlow.ResetDone) {
                page.close(page.flow.email);
                return;
            }
            const key = page.stepKey();
            if (key !== page.shownStep && page.shownStep.startsWith("code-") && page.flow.kind === PasswordResetFlow.CodeStep) {
                // Same component, new code: build the view again.
                body.active = false;
                body.active = Qt.binding(function() { return page.flow !== null; });
            }
            page.shownStep = key;
        }
    }
    Component.onCompleted: shownStep = stepKey()

    PasswordPageBar {
        id: bar
        title: "Quên mật khẩu"
        onBackRequested: Router.pop()
    }

    Flickable {
        id: scroller
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: body.implicitHeight + 56
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Basic.ScrollBar.vertical: Basic.ScrollBar {}

        Loader {
            id: body
            objectName: "password_reset_step"
            width: Math.min(420, scroller.width - 56)
            x: (scroller.width - width) / 2
            y: 28
            active: page.flow !== null
            sourceComponent: {
                if (!page.flow)
                    return null;
                switch (page.flow.kind) {
                case PasswordResetFlow.CodeStep: return codeView;
                case PasswordResetFlow.NewPasswordStep: return newPasswordView;
                case PasswordResetFlow.ResetDone: return doneView;
                default: return emailView;
                }
            }
        }
    }

    Component {
        id: emailView
        ResetEmailStepView { flow: page.flow }
    }
    Component {
        id: codeView
        ResetCodeStepView { flow: page.flow }
    }
    Component {
        id: newPasswordView
        ResetNewPasswordStepView { flow: page.flow }
    }
    Component {
        id: doneView
        Item {
            implicitHeight: 120
            ProgressCircle { anchors.centerIn: parent }
        }
    }
}
