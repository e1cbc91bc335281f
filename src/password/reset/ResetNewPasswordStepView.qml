import QtQuick
import ZxrStudy.Core
import ZxrStudy.Appearance

// Step 3: the new password twice. Both fields carry the check of the pair, so both show its
// message.
Column {
    id: view

    property QtObject flow
    // Read through these, so the bindings hold while the page and its flow are torn down.
    readonly property bool busy: flow !== null && flow.busy
    readonly property string errorMessage: flow ? flow.errorMessage : ""

    spacing: 20

    function submit() {
        if (flow.busy)
            return;
        const message = flow.newPasswordError(newPasswordField.text, confirmationField.text);
        newPasswordField.errorText = message;
        confirmationField.errorText = message;
        if (message === "")
            flow.submitNewPassword(newPasswordField.text, confirmationField.text);
    }

    ResetStepHeader {
        width: parent.width
        iconName: "lock-reset"
        title: "Tạo mật khẩu mới"
        text: "Mật khẩu mới phải có từ 6 đến 50 ký tự."
    }

    PasswordField {
        id: newPasswordField
        objectName: "password_reset_new_password"
        width: parent.width
        label: "Mật khẩu mới"
        enabled: !view.busy
        focus: true
    }

    PasswordField {
        id: confirmationField
        objectName: "password_reset_confirmation"
        width: parent.width
        label: "Nhập lại mật khẩu mới"
        enabled: !view.busy
        onAccepted: view.submit()
    }

    FormErrorText {
        objectName: "password_reset_error"
        text: view.errorMessage
    }

    AppButton {
        objectName: "password_reset_submit_password"
        width: parent.width
        text: "Đổi mật khẩu"
        busy: view.busy
        enabled: !view.busy
        onClicked: view.submit()
    }
}
