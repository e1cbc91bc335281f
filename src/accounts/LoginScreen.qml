import QtQuick
import QtQuick.Controls.Basic as Basic
import ZxrStudy.Core
import ZxrStudy.Appearance

// The sign-in form. A fresh page per unauthenticated state: it asks its controller for the
// remembered credentials once, checks the fields through the controller and hands the sign-in
// to the authentication state (signInRequested) with the texts exactly as typed.
Rectangle {
    id: page
    objectName: "login_screen"

    // LoginController (or anything with the same members).
    property QtObject controller
    property bool loading: false
    property string message: ""

    property bool obscurePassword: true
    property alias remember: rememberBox.checked
    property alias userName: userNameField.text
    property alias password: passwordField.text

    signal signInRequested(string userName, string password, bool remember)

    color: AppPalette.background

    function submit() {
        if (loading)
            return;
        userNameField.errorText = controller.userNameError(userNameField.text);
        passwordField.errorText = controller.passwordError(passwordField.text);
        if (userNameField.errorText !== "" || passwordField.errorText !== "")
            return;
        signInRequested(userNameField.text, passwordField.text, rememberBox.checked);
    }

    function openPasswordReset() {
        const scope = Router.push("/forget-password");
        resetResult.target = scope;
    }

    Component.onCompleted: Qt.callLater(function() { if (page.controller) page.controller.start(); })

    Connections {
        target: page.controller
        ignoreUnknownSignals: true
        function onRememberedCredentials(userName, password) {
            userNameField.text = userName;
            passwordField.text = password;
            rememberBox.checked = true;
        }
    }

    // The reset page answers with the e-mail whose password was changed.
    Connections {
        id: resetResult
        target: null
        ignoreUnknownSignals: true
        function onReturned(result) {
            resetResult.target = null;
            if (typeof result !== "string" || result === "")
                return;
            userNameField.text = result;
            passwordField.text = "";
            Notice.show("Đổi mật khẩu thành công. Hãy đăng nhập lại.");
        }
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.bottomMargin: footer.height
        contentWidth: width
        contentHeight: Math.max(height, form.implicitHeight + 48)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Basic.ScrollBar.vertical: Basic.ScrollBar {}

        Column {
            id: form
            width: Math.min(420, scroller.width - 56)
            x: (scroller.width - width) / 2
            y: Math.max(24, (scroller.contentHeight - implicitHeight) / 2)
            spacing: 16

            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                source: "qrc:/assets/images/logo_transparent.png"
                width: 200
                height: width * sourceSize.height / Math.max(1, sourceSize.width)
                fillMode: Image.PreserveAspectFit
                smooth: true
                mipmap: true
                Accessible.role: Accessible.Graphic
                Accessible.name: "ZXR Study"
            }
            Item { width: 1; height: 12 }

            AppTextField {
                id: userNameField
                objectName: "login_user_name_field"
                width: parent.width
                label: "Email / Tên đăng nhập"
                leadingIcon: "person"
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                enabled: !page.loading
                focus: true
                onAccepted: page.submit()
            }

            AppTextField {
                id: passwordField
                objectName: "login_password_field"
                width: parent.width
                label: "Mật khẩu"
                secret: true
                leadingIcon: "lock"
                echoMode: page.obscurePassword ? TextInput.Password : TextInput.Normal
                inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhHiddenText
                enabled: !page.loading
                onAccepted: page.submit()
                trailing: AppIconButton {
                    objectName: "login_password_toggle"
                    iconName: page.obscurePassword ? "eye" : "eye-off"
                    toolTipText: page.obscurePassword ? "Hiện mật khẩu" : "Ẩn mật khẩu"
                    enabled: !page.loading
                    onClicked: page.obscurePassword = !page.obscurePassword
                }
            }

            Item {
                width: parent.width
                height: Math.max(rememberBox.implicitHeight, forgotButton.implicitHeight)
                AppCheckBox {
                    id: rememberBox
                    objectName: "login_remember_box"
                    anchors.verticalCenter: parent.verticalCenter
                    x: -6
                    text: "Ghi nhớ đăng nhập"
                    enabled: !page.loading
                }
                AppTextButton {
                    id: forgotButton
                    objectName: "forgot_password_button"
                    anchors.right: parent.right
                    anchors.rightMargin: -12
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Quên mật khẩu?"
                    enabled: !page.loading
                    onClicked: page.openPasswordReset()
                }
            }

            Rectangle {
                id: errorBox
                objectName: "login_error_box"
                visible: page.message !== ""
                width: parent.width
                height: errorRow.implicitHeight + 24
                radius: 8
                color: AppPalette.errorContainer
                Row {
                    id: errorRow
                    x: 12
                    y: 12
                    width: parent.width - 24
                    spacing: 10
                    Icon {
                        name: "error"
                        size: 20
                        color: AppPalette.onErrorContainer
                    }
                    Text {
                        id: errorMessage
                        objectName: "login_error_text"
                        width: parent.width - 30
                        text: page.message
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 14
                        lineHeight: 1.2
                        color: AppPalette.onErrorContainer
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
            }

            AppButton {
                id: signInButton
                objectName: "login_sign_in_button"
                width: parent.width
                text: "Đăng nhập"
                busy: page.loading
                enabled: !page.loading
                onClicked: page.submit()
            }
        }
    }

    // The version footer, when the app has filled its slot.
    Loader {
        id: footer
        objectName: "login_version_footer"
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        source: PageSlots.versionFooter
    }
}
