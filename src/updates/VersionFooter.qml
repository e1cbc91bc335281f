import QtQuick
import ZxrStudy.Appearance
import ZxrStudy.Updates

// "Ostrevan - version 1.0.0+1" at the foot of the login page, the dashboard and the profile page.
// The page gives the key (objectName) and may change the outer margins.
Item {
    id: footer

    property string versionText: ""
    property real leftMargin: 16
    property real rightMargin: 16
    property real topMargin: 12
    property real bottomMargin: 12

    implicitWidth: line.implicitWidth + leftMargin + rightMargin
    implicitHeight: line.implicitHeight + topMargin + bottomMargin

    // Asked after the first build; kept only while the footer is still on screen.
    Component.onCompleted: Qt.callLater(() => {
        try {
            footer.versionText = AppVersionService.versionText();
        } catch (e) {
            // Keeps the empty version text.
        }
    })

    Text {
        id: line
        objectName: "version_footer_text"
        anchors.fill: parent
        anchors.leftMargin: footer.leftMargin
        anchors.rightMargin: footer.rightMargin
        anchors.topMargin: footer.topMargin
        anchors.bottomMargin: footer.bottomMargin
        text: AppVersionService.footerText(footer.versionText)
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        font.pointSize: 11
        color: AppPalette.onSurfaceVariant
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
