import QtQuick
import QtQuick.Controls.Basic as Basic
import ZxrStudy.Core
import ZxrStudy.Appearance
import ZxrStudy.Password
import ZxrStudy.Accounts

// The profile page: who is signed in, the appearance, the owned courses with their view quotas
// and the password change. A session taken over elsewhere ends at the kicked page.
Rectangle {
    id: page
    objectName: "profile_screen"

    property RouteScope route
    // The signed-in student.
    required property userSession args
    readonly property userSession session: args
    // ProfileFlow (or anything with the same members).
    property QtObject flow
    // 0 = courses, 1 = change password.
    property int selectedTab: 0
    // Where the kicked message goes (AuthFlow); tests put a recorder here.
    property QtObject authFlow: AuthFlow

    color: AppPalette.background

    function submitPasswordChange() {
        if (!flow || flow.changingPassword)
            return;
        flow.changePassword(session.idUser, oldPasswordField.text, newPasswordField.text,
                            confirmationField.text, session.userName);
    }

    // Reactions, once per new state.
    function react() {
        if (page.flow.kind === ProfileFlow.ProfileSessionEnded) {
            page.authFlow.kickDetected(page.flow.message);
        } else if (page.flow.kind === ProfileFlow.ProfileLoaded && page.flow.passwordChanged) {
            oldPasswordField.text = "";
            newPasswordField.text = "";
            confirmationField.text = "";
            Notice.show("Đổi mật khẩu thành công");
        }
    }
    Connections {
        target: page.flow
        function onStateChanged() { page.react(); }
    }
    // The route starts loading before the page exists, and a load can end at once (no stored
    // session): the state found on arrival gets its reaction too.
    Component.onCompleted: {
        if (flow)
            react();
    }

    PasswordPageBar {
        id: bar
        title: "Hồ sơ"
        onBackRequested: Router.pop()
    }

    Item {
        id: area
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        ProgressCircle {
            objectName: "profile_loading"
            anchors.centerIn: parent
            visible: !page.flow || page.flow.kind === ProfileFlow.ProfileLoading
        }

        Column {
            objectName: "profile_message_panel"
            visible: page.flow !== null && (page.flow.kind === ProfileFlow.ProfileLoadFailed || page.flow.kind === ProfileFlow.ProfileSessionEnded)
            anchors.centerIn: parent
            width: Math.min(480, parent.width - 48)
            spacing: 16
            Text {
                objectName: "profile_message"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: page.flow ? page.flow.message : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 15
                color: AppPalette.onSurface
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            AppButton {
                objectName: "profile_retry_button"
                visible: page.flow !== null && page.flow.kind === ProfileFlow.ProfileLoadFailed
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Thử lại"
                onClicked: page.flow.loadProfile(page.session.idUser)
            }
        }

        Flickable {
            id: scroller
            objectName: "profile_content"
            anchors.fill: parent
            visible: page.flow !== null && page.flow.kind === ProfileFlow.ProfileLoaded
            contentWidth: width
            contentHeight: content.implicitHeight + 20 + 16
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Basic.ScrollBar.vertical: Basic.ScrollBar {}

            Column {
                id: content
                width: Math.min(720, scroller.width - 32)
                x: (scroller.width - width) / 2
                y: 20
                spacing: 12

                ProfileSectionTitle { text: "Thông tin học viên" }
                AppCard {
                    width: parent.width
                    padding: 16
                    Column {
                        width: parent.width
                        spacing: 12
                        ProfileInfoRow {
                            objectName: "profile_name_row"
                            label: "Họ tên"
                            value: page.session.name
                        }
                        Rectangle { width: parent.width; height: 1; color: AppPalette.divider }
                        ProfileInfoRow {
                            objectName: "profile_email_row"
                            label: "Email"
                            value: page.session.userName
                        }
                    }
                }

                ProfileSectionTitle { text: "Giao diện" }
                ThemeModeCard { width: parent.width }

                Row {
                    width: parent.width
                    ProfileTabHeader {
                        objectName: "profile_tab_courses"
                        width: parent.width / 2
                        text: "Khóa học"
                        selected: page.selectedTab === 0
                        onClicked: page.selectedTab = 0
                    }
                    ProfileTabHeader {
                        objectName: "profile_tab_password"
                        width: parent.width / 2
                        text: "Đổi mật khẩu"
                        selected: page.selectedTab === 1
                        onClicked: page.selectedTab = 1
                    }
                }

                Column {
                    objectName: "profile_courses_tab"
                    visible: page.selectedTab === 0
                    width: parent.width
                    spacing: 12
                    Text {
                        objectName: "profile_no_courses"
                        visible: page.flow !== null && page.flow.courses.count === 0
                        width: parent.width
                        text: "Bạn chưa đăng ký khóa học nào."
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 14
                        color: AppPalette.onSurfaceVariant
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    Repeater {
                        model: page.flow ? page.flow.courses : null
                        delegate: ProfileCourseCardView {
                            width: parent.width
                        }
                    }
                }

                AppCard {
                    objectName: "profile_password_tab"
                    visible: page.selectedTab === 1
                    width: parent.width
                    padding: 16
                    Column {
                        width: parent.width
                        spacing: 16
                        PasswordField {
                            id: oldPasswordField
                            objectName: "profile_old_password"
                            width: parent.width
                            label: "Mật khẩu cũ"
                            enabled: !page.flow || !page.flow.changingPassword
                        }
                        PasswordField {
                            id: newPasswordField
                            objectName: "profile_new_password"
                            width: parent.width
                            label: "Mật khẩu mới"
                            enabled: !page.flow || !page.flow.changingPassword
                        }
                        PasswordField {
                            id: confirmationField
                            objectName: "profile_confirmation"
                            width: parent.width
                            label: "Xác nhận lại"
                            enabled: !page.flow || !page.flow.changingPassword
                            onAccepted: page.submitPasswordChange()
                        }
                        FormErrorText {
                            objectName: "profile_password_error"
                            text: page.flow ? page.flow.passwordError : ""
                        }
                        AppButton {
                            objectName: "profile_change_password_button"
                            width: parent.width
                            text: "Xác nhận"
                            busy: page.flow !== null && page.flow.changingPassword
                            enabled: page.flow !== null && !page.flow.changingPassword
                            onClicked: page.submitPasswordChange()
                        }
                    }
                }

                // The version footer, when the app has filled its slot.
                Loader {
                    objectName: "login_version_footer"
                    width: parent.width
                    source: PageSlots.versionFooter
                }
            }
        }
    }
}
