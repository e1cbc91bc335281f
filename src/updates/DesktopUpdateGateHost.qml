import QtQuick
import ZxrStudy.Appearance
import ZxrStudy.Updates

// Covers the whole window with the desktop gate while the desktop updater has a mandatory update
// pending (Windows and macOS; elsewhere the service is inactive and nothing shows).
Item {
    id: host

    // The registry's DesktopUpdaterService; tests give a stand-in with the same members.
    property var service: DesktopUpdaterService
    readonly property bool gateShown: !!service && service.active && service.mandatoryUpdatePending

    property alias gate: gate

    UpdateGateCard {
        id: gate
        shown: host.gateShown
        cardKey: "desktop_mandatory_update_gate"
        message: "Đã có phiên bản mới. Bạn phải cập nhật để tiếp tục sử dụng ứng dụng. Nếu không cập nhật, ứng dụng sẽ thoát."
        updateText: "Cập nhật ngay"
        updateKey: "desktop_mandatory_update_button"
        exitText: "Thoát ứng dụng"
        exitKey: "desktop_mandatory_exit_button"
        onUpdatePressed: host.service.startMandatoryInstall()
        onExitPressed: host.service.exitApp()
    }
}
