import QtQuick
import ZxrStudy.Core
import ZxrStudy.Appearance
import ZxrStudy.Password

// Step 2: the six-character code, with the two countdowns of the code on screen. A new code
// (a new issue) empties the field and restarts both countdowns; a busy flag or a message on the
// same code leaves them running.
Column {
    id: view

    property QtObject flow
    // Read through these, so the bindings hold while the page and its flow are torn down.
    readonly property bool busy: flow !== null && flow.busy
    readonly property string errorMessage: flow ? flow.errorMessage : ""
    // Tests shorten the one-second tick.
    property alias tickInterval: countdown.interval
    readonly property alias countdown: countdown

    spacing: 20

    function followIssue() {
        if (countdown.follow(flow.issue, flow.expiresInSeconds, flow.resendAfterSeconds))
            codeField.text = "";
    }

    function submit() {
        if (flow.busy || countdown.expired)
            return;
        codeField.errorText = flow.codeError(codeField.text);
        if (codeField.errorText === "")
            flow.verifyCode(codeField.text);
    }

    ResetCountdownController {
        id: countdown
    }

    Connections {
        target: view.flow
        function onStateChanged() { view.followIssue(); }
    }

    Component.onCompleted: followIssue()

    ResetStepHeader {
        width: parent.width
        iconName: "code"
        title: "Nhập mã xác thực"
        text: "Mã đã được gửi tới " + (view.flow ? view.flow.email : "")
    }

    AppTextField {
        id: codeField
        objectName: "password_reset_code"
        width: parent.width
        label: "Mã 6 ký tự"
        inputMethodHints: Qt.ImhUppercaseOnly | Qt.ImhPreferUppercase | Qt.ImhNoPredictiveText | Qt.ImhSensitiveData
        enabled: !view.busy && !countdown.expired
        focus: true
        onAccepted: view.submit()
        // Only ASCII letters and digits, at most six: a hyphen or a blank has no effect and a
        // pasted text keeps its first six.
        onTextChanged: {
            const kept = view.flow.filterCode(text);
            if (kept !== text) {
                text = kept;
                field.cursorPosition = kept.length;
            }
        }
        Component.onCompleted: {
            field.horizontalAlignment = TextInput.AlignHCenter;
            field.font.pixelSize = 24;
            field.font.letterSpacing = 8;
            field.font.capitalization = Font.AllUppercase;
        }
    }

    Text {
        objectName: "password_reset_expiry"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: countdown.expiryText
        textFormat: Text.PlainText
        font.pixelSize: 14
        color: countdown.expired ? AppPalette.error : AppPalette.onSurfaceVariant
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    FormErrorText {
        objectName: "password_reset_error"
        text: view.errorMessage
    }

    AppButton {
        objectName: "password_reset_verify"
        width: parent.width
        text: "Xác nhận"
        busy: view.busy
        enabled: !view.busy && !countdown.expired
        onClicked: view.submit()
    }

    AppTextButton {
        objectName: "password_reset_resend"
        anchors.horizontalCenter: parent.horizontalCenter
        text: countdown.resendText
        enabled: !view.busy && countdown.canResend
        onClicked: view.flow.resendCode()
    }
}
