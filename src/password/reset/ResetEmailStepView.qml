import QtQuick
import ZxrStudy.Core
import ZxrStudy.Appearance

// Step 1: the account's e-mail address. Checked only when submitted.
Column {
    id: view

    // PasswordResetFlow (or anything with the same members).
    property QtObject flow
    // Read through these, so the bindings hold while the page and its flow are torn down.
    readonly property bool busy: flow !== null && flow.busy
    readonly property string errorMessage: flow ? flow.errorMessage : ""

    spacing: 20

    function submit() {
        if (flow.busy)
            return;
        emailField.errorText = flow.emailError(emailField.text);
        if (emailField.errorText === "")
            flow.sendCode(emailField.text);
    }

    ResetStepHeader {
        width: parent.width
        iconName: "email"
        title: "Nhập email tài khoản"
        text: "ZXR Study sẽ gửi mã xác thực gồm 6 ký tự tới email của bạn."
    }

    AppTextField {
        id: emailField
        objectName: "password_reset_email"
        width: parent.width
        label: "Email"
        leadingIcon: "email"
        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
        enabled: !view.busy
        focus: true
        onAccepted: view.submit()
    }

    FormErrorText {
        objectName: "password_reset_error"
        text: view.errorMessage
    }

    AppButton {
        objectName: "password_reset_send"
        width: parent.width
        text: "Gửi mã"
        busy: view.busy
        enabled: !view.busy
        onClicked: view.submit()
    }
}
