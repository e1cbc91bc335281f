import QtQuick
import QtQuick.Controls.Basic as Basic
import ZxrStudy.Appearance

// An outlined text field (corners of 4, surface fill) with a floating label, an optional
// leading icon and trailing control, and its error message underneath.
FocusScope {
    id: root

    property alias text: input.text
    property alias echoMode: input.echoMode
    property alias inputMethodHints: input.inputMethodHints
    property alias field: input
    property string label
    property string leadingIcon: ""
    property string errorText: ""
    // An item shown at the right end of the field (e.g. the password toggle).
    property Item trailing: null
    // A secret field (password): accessibility clients get what is on screen, never the text.
    property bool secret: false

    signal accepted()

    implicitWidth: 320
    implicitHeight: input.height + (errorLine.visible ? errorLine.height + 4 : 0)

    readonly property bool floated: input.activeFocus || input.text.length > 0
    readonly property bool hasError: errorText !== ""
    readonly property color borderColor: !enabled ? AppPalette.alpha(AppPalette.outline, 0.6)
                                        : hasError ? AppPalette.error
                                        : input.activeFocus ? AppPalette.primary : AppPalette.outline

    onTrailingChanged: {
        if (trailing) {
            trailing.parent = trailingSlot;
            trailing.anchors.centerIn = trailingSlot;
        }
    }

    Basic.TextField {
        id: input
        focus: true
        width: parent.width
        height: 56
        leftPadding: root.leadingIcon !== "" ? 48 : 16
        rightPadding: root.trailing ? 52 : 16
        topPadding: 16
        bottomPadding: 16
        verticalAlignment: TextInput.AlignVCenter
        font.pixelSize: 16
        color: root.enabled ? AppPalette.onSurface : AppPalette.alpha(AppPalette.onSurface, 0.38)
        selectionColor: AppPalette.alpha(AppPalette.primary, 0.35)
        selectedTextColor: AppPalette.onSurface
        placeholderText: ""
        passwordCharacter: "•"
        enabled: root.enabled
        onAccepted: root.accepted()

        // Read by the secret field's accessible interface (installPasswordFieldAccessibility).
        property bool zxrSecretField: root.secret
        property string accessibleLabel: root.label

        Accessible.name: root.label
        Accessible.description: root.errorText
        Accessible.passwordEdit: echoMode !== TextInput.Normal

        background: Rectangle {
            radius: 4
            color: AppPalette.surface
            border.width: 1
            border.color: root.borderColor
            // A focused field's border thickens in its state colour.
            FocusRing {
                offset: 0
                radius: 4
                border.color: root.borderColor
                shown: input.activeFocus
            }
        }
    }

    Icon {
        visible: root.leadingIcon !== ""
        name: root.leadingIcon
        size: 22
        color: root.enabled ? AppPalette.onSurfaceVariant : AppPalette.alpha(AppPalette.onSurfaceVariant, 0.38)
        x: 14
        anchors.verticalCenter: input.verticalCenter
    }

    Item {
        id: trailingSlot
        width: 44
        height: 44
        anchors.right: input.right
        anchors.rightMargin: 6
        anchors.verticalCenter: input.verticalCenter
    }

    // The label sits inside the field while it is empty and moves onto the border above.
    Rectangle {
        id: labelBox
        color: AppPalette.surface
        visible: root.label !== ""
        x: root.floated ? 12 : input.leftPadding - 4
        y: root.floated ? -height / 2 : (input.height - height) / 2
        width: labelText.implicitWidth + 8
        height: labelText.implicitHeight
        Behavior on y { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }
        Behavior on x { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }
        Text {
            textFormat: Text.PlainText
            id: labelText
            x: 4
            text: root.label
            font.pixelSize: root.floated ? 12 : 16
            color: root.hasError ? AppPalette.error
                 : input.activeFocus ? AppPalette.primary : AppPalette.onSurfaceVariant
        }
    }

    Text {
        id: errorLine
        visible: root.hasError
        anchors.top: input.bottom
        anchors.topMargin: 4
        x: 16
        width: parent.width - 32
        text: root.errorText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 12
        color: AppPalette.error
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
