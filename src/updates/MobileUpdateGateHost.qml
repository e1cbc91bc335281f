import QtQuick
import ZxrStudy.Appearance
import ZxrStudy.Updates

// Covers the whole window with the mobile gate while the mobile check says an update is required
// (Android and iOS; elsewhere the service is inactive and nothing shows).
Item {
    id: host

    // The registry's MobileUpdaterService; tests give a stand-in with the same members.
    property var service: MobileUpdaterService
    readonly property bool gateShown: !!service && service.active && service.updateRequired

    property alias gate: gate

    UpdateGateCard {
        id: gate
        shown: host.gateShown
        cardKey: "mobile_mandatory_update_gate"
        message: host.service ? host.service.gateMessage : ""
        updateText: "Cập nhật"
        updateKey: "mobile_mandatory_update_button"
        exitText: "Hủy"
        exitKey: "mobile_mandatory_cancel_button"
        onUpdatePressed: host.service.openDownload()
        onExitPressed: host.service.exitForUpdate()
    }
}
