import QtQuick
import QtQuick.Controls.Basic as Basic
import ZxrStudy.Appearance

// The profile page's appearance card: the current mode with its description, and the segmented
// choice automatic / light / dark.
AppCard {
    id: card

    property ThemeController controller: ThemeController

    implicitWidth: 420
    leftPadding: 16
    rightPadding: 16
    topPadding: 12
    bottomPadding: 16

    function iconFor(mode) {
        return mode === ThemeController.Dark ? "moon" : mode === ThemeController.Light ? "sun" : "auto";
    }

    Column {
        width: parent.width
        spacing: 12

        Row {
            width: parent.width
            spacing: 16
            Icon {
                name: card.iconFor(card.controller.mode)
                size: 24
                color: AppPalette.onSurfaceVariant
                anchors.verticalCenter: parent.verticalCenter
            }
            Column {
                width: parent.width - 40
                spacing: 2
                Text {
                    textFormat: Text.PlainText
                    text: "Chế độ giao diện"
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                    color: AppPalette.onSurface
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    text: card.controller.modeDescription
                    wrapMode: Text.Wrap
                    font.pixelSize: 13
                    color: AppPalette.onSurfaceVariant
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }

        Row {
            id: selector
            objectName: "profile_theme_mode_selector"
            width: parent.width
            enabled: !card.controller.saving
            Accessible.role: Accessible.PageTabList
            Accessible.name: "Chế độ giao diện"

            Repeater {
                model: [ThemeController.System, ThemeController.Light, ThemeController.Dark]
                delegate: Basic.AbstractButton {
                    id: segment
                    objectName: "theme_mode_segment_" + ["system", "light", "dark"][index]
                    // The mode this segment chooses.
                    required property int modelData
                    required property int index
                    readonly property bool selected: card.controller.mode === modelData
                    width: selector.width / 3
                    height: 40
                    text: card.controller.labelFor(modelData)
                    checkable: false
                    hoverEnabled: true
                    focusPolicy: Qt.StrongFocus
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: text
                    Accessible.checkable: true
                    Accessible.checked: selected
                    Accessible.onPressAction: if (enabled) segment.clicked()
                    onClicked: if (!selected) card.controller.applyChoice(card, modelData)

                    background: Item {
                        Rectangle {
                            anchors.fill: parent
                            // Overlapping the neighbours' borders keeps one 1-pixel line between segments.
                            anchors.leftMargin: segment.index > 0 ? -1 : 0
                            radius: 0
                            color: segment.selected ? AppPalette.secondaryContainer : AppPalette.surface
                            border.width: 1
                            border.color: segment.enabled ? AppPalette.outline : AppPalette.alpha(AppPalette.outline, 0.6)
                        }
                        Rectangle {
                            anchors.fill: parent
                            color: AppPalette.onSurface
                            opacity: !segment.enabled ? 0 : segment.down ? 0.10 : segment.visualFocus ? 0.10 : segment.hovered ? 0.08 : 0
                        }
                        FocusRing {
                            offset: 0
                            shown: segment.visualFocus
                        }
                    }
                    contentItem: Item {
                        Row {
                            anchors.centerIn: parent
                            spacing: 6
                            Icon {
                                name: card.iconFor(segment.modelData)
                                size: 18
                                color: segment.selected ? AppPalette.onSecondaryContainer : AppPalette.onSurface
                                anchors.verticalCenter: parent.verticalCenter
                            }
                            Text {
                                textFormat: Text.PlainText
                                text: segment.text
                                font.pixelSize: 14
                                font.weight: segment.selected ? Font.DemiBold : Font.Normal
                                color: segment.selected ? AppPalette.onSecondaryContainer : AppPalette.onSurface
                                anchors.verticalCenter: parent.verticalCenter
                            }
                        }
                    }
                }
            }
        }
    }
}
