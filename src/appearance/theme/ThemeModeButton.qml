import QtQuick
import ZxrStudy.Appearance

// The title bar's appearance button: its icon shows the current mode, pressing switches to the
// opposite of the brightness in effect (never to automatic).
AppIconButton {
    id: button
    objectName: "header_theme_mode_button"

    property ThemeController controller: ThemeController

    iconName: controller.mode === ThemeController.Dark ? "moon"
            : controller.mode === ThemeController.Light ? "sun" : "auto"
    iconColor: AppPalette.onSurface
    toolTipText: controller.toggleTooltip
    enabled: !controller.saving
    onClicked: controller.applyChoice(button, controller.toggleTarget)
}
