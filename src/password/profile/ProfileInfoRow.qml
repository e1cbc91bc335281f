import QtQuick
import ZxrStudy.Core
import ZxrStudy.Appearance

// One row of the student card: a label 88 wide and the value, "—" when it is empty.
Item {
    id: row

    property string label
    property string value

    width: parent ? parent.width : 0
    implicitHeight: Math.max(labelText.implicitHeight, valueText.implicitHeight)

    Text {
        id: labelText
        width: 88
        text: row.label
        textFormat: Text.PlainText
        font.pixelSize: 14
        font.weight: 600
        color: AppPalette.onSurface
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Text {
        id: valueText
        objectName: row.objectName + "_value"
        anchors.left: labelText.right
        anchors.right: parent.right
        text: row.value !== "" ? row.value : "—"
        textFormat: Text.PlainText
        wrapMode: Text.WrapAnywhere
        font.pixelSize: 14
        color: AppPalette.onSurface
        Accessible.role: Accessible.StaticText
        Accessible.name: row.label + ": " + text
    }
}
