import QtQuick
import ZxrStudy.Appearance

// One banner in its style (pill, glass or pin), compact in a window and larger in full screen.
// Fades in over 280 ms when it appears and out over 280 ms when it leaves.
Item {
    id: banner

    property string idText
    property string labelText
    property string styleName: "pill"
    property bool compact: true
    property bool isLeaving: false
    signal clicked()
    signal dismissed()

    readonly property bool glassCard: styleName === "glass" && !compact
    readonly property real maxWidth: glassCard ? 300 : (compact ? 260 : 340)

    implicitWidth: Math.min(maxWidth, content.implicitWidth + 2 * pad)
    implicitHeight: content.implicitHeight + 2 * pad
    width: implicitWidth
    height: implicitHeight
    readonly property real pad: styleName === "pill" ? (compact ? 6 : 8) : (compact ? 8 : 12)

    opacity: 0
    enabled: !isLeaving
    Component.onCompleted: opacity = isLeaving ? 0 : 1
    onIsLeavingChanged: opacity = isLeaving ? 0 : 1
    Behavior on opacity { NumberAnimation { duration: 280 } }

    Accessible.role: Accessible.Button
    Accessible.name: labelText
    Accessible.onPressAction: if (enabled) banner.clicked()
    activeFocusOnTab: true
    Keys.onReturnPressed: banner.clicked()
    Keys.onEnterPressed: banner.clicked()
    Keys.onSpacePressed: banner.clicked()

    Rectangle {
        anchors.fill: parent
        radius: banner.styleName === "pill" ? height / 2 : (banner.styleName === "glass" ? 14 : 10)
        color: banner.styleName === "glass" ? AppPalette.alpha(AppPalette.videoSurface, 0.55)
                                              : AppPalette.alpha(AppPalette.videoBackground, 0.85)
        border.width: banner.styleName === "glass" ? 1 : 0
        border.color: AppPalette.alpha(AppPalette.onVideo, 0.25)
    }

    FocusRing {
        radius: banner.styleName === "pill" ? height / 2 : (banner.styleName === "glass" ? 14 : 10) + offset
        border.color: AppPalette.onVideo
        shown: banner.activeFocus
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: banner.clicked()
    }

    Row {
        id: content
        x: banner.pad
        y: banner.pad
        spacing: banner.compact ? 8 : 10
        readonly property real textWidth: banner.maxWidth - 2 * banner.pad - leading.width - trailing.width - 2 * spacing

        // Leading: a round badge (pill), a square tile (glass) or a dot and icon (pin).
        Item {
            id: leading
            anchors.verticalCenter: parent.verticalCenter
            width: banner.styleName === "pin" ? pinLead.width : (banner.compact ? 28 : 36)
            height: banner.styleName === "pin" ? pinLead.height : width
            Rectangle {
                anchors.fill: parent
                visible: banner.styleName !== "pin"
                radius: banner.styleName === "pill" ? width / 2 : 8
                color: AppPalette.primary
                Icon {
                    anchors.centerIn: parent
                    name: "player-document"
                    size: parent.width * 0.6
                    color: AppPalette.onPrimary
                }
            }
            Row {
                id: pinLead
                visible: banner.styleName === "pin"
                spacing: 6
                Rectangle { anchors.verticalCenter: parent.verticalCenter; width: 8; height: 8; radius: 4; color: "#22d3ee" }
                Icon { anchors.verticalCenter: parent.verticalCenter; name: "player-document"; size: 18; color: AppPalette.onVideo }
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, content.textWidth)
            spacing: 2
            Text {
                textFormat: Text.PlainText
                visible: banner.glassCard
                text: "TÀI LIỆU ĐÍNH KÈM"
                font.pixelSize: 10
                font.weight: Font.DemiBold
                font.letterSpacing: 0.8
                color: AppPalette.onVideoMuted
            }
            Text {
                objectName: "overlay-label"
                width: Math.min(implicitWidth, content.textWidth)
                text: banner.labelText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                maximumLineCount: banner.glassCard ? 4 : 2
                font.pixelSize: banner.compact ? 13 : (banner.styleName === "pin" ? 15 : 16)
                font.weight: banner.styleName === "pin" ? Font.Medium : Font.Bold
                color: AppPalette.onVideo
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Text {
                textFormat: Text.PlainText
                visible: banner.styleName === "pill" && !banner.compact
                text: "Nhấn để mở tài liệu ở tab mới"
                font.pixelSize: 12
                color: AppPalette.onVideoMuted
            }
            Rectangle {
                visible: banner.glassCard
                width: openRow.implicitWidth + 16
                height: 24
                radius: 12
                color: AppPalette.primary
                Row {
                    id: openRow
                    anchors.centerIn: parent
                    spacing: 4
                    Text { textFormat: Text.PlainText; text: "Mở ngay"; font.pixelSize: 12; font.weight: Font.DemiBold; color: AppPalette.onPrimary }
                    Icon { anchors.verticalCenter: parent.verticalCenter; name: "arrow"; size: 14; color: AppPalette.onPrimary }
                }
            }
        }

        // Trailing: the green dot and arrow (pill), an arrow (glass windowed), the close button
        // (glass full screen) or the document chip (pin).
        Item {
            id: trailing
            anchors.verticalCenter: parent.verticalCenter
            width: trailingRow.implicitWidth
            height: trailingRow.implicitHeight
            Row {
                id: trailingRow
                spacing: 6
                Rectangle {
                    visible: banner.styleName === "pill"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 8; height: 8; radius: 4
                    color: "#22c55e"
                }
                Icon {
                    visible: banner.styleName === "pill" || (banner.styleName === "glass" && banner.compact)
                    anchors.verticalCenter: parent.verticalCenter
                    name: "arrow"
                    size: banner.compact ? 16 : 20
                    color: AppPalette.onVideo
                }
                Rectangle {
                    visible: banner.styleName === "pin"
                    anchors.verticalCenter: parent.verticalCenter
                    width: chipText.implicitWidth + 12
                    height: 22
                    radius: 11
                    color: AppPalette.alpha(AppPalette.onVideo, 0.18)
                    Text { id: chipText; textFormat: Text.PlainText; anchors.centerIn: parent; text: "Tài liệu ↗"; font.pixelSize: 11; color: AppPalette.onVideo }
                }
                Item {
                    id: closeBox
                    visible: banner.glassCard
                    width: 28
                    height: 28
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: "Đóng"
                    Accessible.onPressAction: banner.dismissed()
                    Keys.onReturnPressed: banner.dismissed()
                    Keys.onEnterPressed: banner.dismissed()
                    Keys.onSpacePressed: banner.dismissed()
                    Icon { anchors.centerIn: parent; name: "player-close"; size: 16; color: AppPalette.onVideo }
                    FocusRing {
                        offset: 0
                        radius: 14
                        border.color: AppPalette.onVideo
                        shown: closeBox.activeFocus
                    }
                    MouseArea {
                        objectName: "overlay-close-" + banner.idText
                        anchors.fill: parent
                        onClicked: banner.dismissed()
                    }
                }
            }
        }
    }
}
