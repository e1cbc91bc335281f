import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Templates as T
import ZxrStudy.Core
import ZxrStudy.Appearance

// The chooser of support channels: a bottom sheet in windows narrower than 600, a dialog in wider
// ones. Choosing a row closes the chooser first, then reports the row.
Basic.Popup {
    id: chooser
    objectName: "contact_chooser"

    property var controller
    readonly property var rows: controller ? controller.rows() : []
    readonly property real windowWidth: parent ? parent.width : 0
    readonly property real windowHeight: parent ? parent.height : 0
    readonly property bool sheet: windowWidth < 600
    readonly property real listHeight: header.height + 1 + rows.length * 61

    signal chosen(int index)

    function choose(index) {
        close();
        chosen(index);
    }

    parent: T.Overlay.overlay
    modal: true
    dim: true
    focus: true
    padding: 0
    closePolicy: Basic.Popup.CloseOnEscape | Basic.Popup.CloseOnPressOutside

    // Sheet: full width at the bottom, 280 to 65 % of the window tall. Dialog: 400 wide, 280 to
    // 420 tall, kept 40 from the sides and 24 from the top and bottom.
    width: sheet ? windowWidth : Math.min(400, windowWidth - 80)
    height: sheet ? Math.max(280, Math.min(windowHeight * 0.65, listHeight + 20))
                  : Math.max(Math.min(280, windowHeight - 48), Math.min(420, windowHeight - 48, listHeight))
    x: sheet ? 0 : (windowWidth - width) / 2
    y: sheet ? windowHeight - height : (windowHeight - height) / 2

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 100 }
    }

    T.Overlay.modal: Rectangle { color: AppPalette.scrim }

    background: Rectangle {
        color: AppPalette.surface
        radius: chooser.sheet ? 12 : 4
        // Square bottom corners for the sheet, which sits on the window's edge.
        Rectangle {
            visible: chooser.sheet
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }
    }

    contentItem: Item {
        Column {
            id: header
            width: parent.width
            Item {
                width: parent.width
                height: chooser.sheet ? 16 : 0
                visible: chooser.sheet
                Rectangle {
                    objectName: "contact_chooser_handle"
                    anchors.centerIn: parent
                    width: 36
                    height: 4
                    radius: 2
                    color: AppPalette.outline
                }
            }
            Item {
                width: parent.width
                height: 56
                Text {
                    anchors.left: parent.left
                    anchors.leftMargin: 20
                    anchors.right: closeButton.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Liên hệ hỗ trợ"
                    textFormat: Text.PlainText
                    font.pointSize: 18
                    font.weight: Font.DemiBold
                    color: AppPalette.onSurface
                    elide: Text.ElideRight
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Basic.Button {
                    id: closeButton
                    objectName: "contact_chooser_close"
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    width: 40
                    height: 40
                    hoverEnabled: true
                    Accessible.role: Accessible.Button
                    Accessible.name: "Đóng"
                    Accessible.onPressAction: chooser.close()
                    Basic.ToolTip.visible: hovered
                    Basic.ToolTip.text: "Đóng"
                    Basic.ToolTip.delay: 500
                    onClicked: chooser.close()
                    background: Item {
                        Rectangle {
                            anchors.fill: parent
                            radius: 20
                            color: AppPalette.onSurfaceVariant
                            opacity: closeButton.down ? 0.12 : closeButton.hovered ? 0.08 : 0
                        }
                        FocusRing {
                            offset: 0
                            radius: 20
                            shown: closeButton.visualFocus
                        }
                    }
                    contentItem: Item {
                        Icon {
                            anchors.centerIn: parent
                            name: "contact-close"
                            size: 22
                            color: AppPalette.onSurfaceVariant
                        }
                    }
                }
            }
            Rectangle {
                width: parent.width
                height: 1
                color: AppPalette.outline
            }
        }

        ListView {
            id: list
            objectName: "contact_chooser_list"
            anchors.top: header.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            clip: true
            model: chooser.rows
            boundsBehavior: Flickable.StopAtBounds
            // One Tab stop: the current row takes the focus, arrows move it, Enter opens it.
            activeFocusOnTab: true
            onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0
            Accessible.role: Accessible.List
            Accessible.name: "Liên hệ"
            delegate: Basic.ItemDelegate {
                id: row
                required property var modelData
                required property int index
                objectName: "contact_option_" + modelData.provider + "_" + index
                width: ListView.view.width
                height: 61
                hoverEnabled: true
                Accessible.role: Accessible.Button
                Accessible.name: modelData.label
                Accessible.onPressAction: chooser.choose(index)
                Keys.onReturnPressed: chooser.choose(index)
                Keys.onEnterPressed: chooser.choose(index)
                onClicked: chooser.choose(index)

                background: Rectangle {
                    color: row.down || row.hovered || row.visualFocus ? AppPalette.alpha(AppPalette.onSurface, row.down ? 0.10 : 0.06) : "transparent"
                    Rectangle {
                        // Dividers start after the icon.
                        visible: row.index > 0
                        x: 68
                        width: parent.width - 68
                        height: 1
                        color: AppPalette.outline
                    }
                    FocusRing {
                        offset: 0
                        shown: row.activeFocus
                    }
                }
                contentItem: Item {
                    Image {
                        id: picture
                        x: 16
                        anchors.verticalCenter: parent.verticalCenter
                        width: 36
                        height: 36
                        sourceSize: Qt.size(72, 72)
                        source: row.modelData.icon
                        asynchronous: false
                        Accessible.ignored: true
                    }
                    Icon {
                        // The generic symbol when the channel's picture cannot be loaded.
                        x: 16
                        anchors.verticalCenter: parent.verticalCenter
                        visible: picture.status === Image.Error || picture.status === Image.Null
                        name: "contact"
                        size: 36
                        color: AppPalette.accent
                    }
                    Text {
                        anchors.left: parent.left
                        anchors.leftMargin: 68
                        anchors.right: chevron.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.modelData.label
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pointSize: 16
                        font.weight: Font.Medium
                        color: AppPalette.onSurface
                        Accessible.ignored: true
                    }
                    Icon {
                        id: chevron
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron-right"
                        size: 22
                        color: AppPalette.onSurfaceVariant
                    }
                }
            }
        }
    }
}
