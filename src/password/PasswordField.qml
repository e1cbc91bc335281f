import QtQuick
import ZxrStudy.Core
import ZxrStudy.Appearance

// A password field with a lock in front and its own show/hide button behind. The text stays
// hidden until the student shows it; screen readers get the mask, never the typed text.
AppTextField {
    id: root

    property bool obscured: true

    secret: true
    leadingIcon: "lock"
    echoMode: obscured ? TextInput.Password : TextInput.Normal
    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhHiddenText | Qt.ImhNoAutoUppercase
    trailing: AppIconButton {
        objectName: root.objectName + "_toggle"
        iconName: root.obscured ? "eye" : "eye-off"
        toolTipText: root.obscured ? "Hiện mật khẩu" : "Ẩn mật khẩu"
        // Only while the field itself can be used.
        enabled: root.enabled
        onClicked: root.obscured = !root.obscured
    }
}
