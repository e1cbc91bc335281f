import QtQuick
import ZxrStudy.Core
import ZxrStudy.Appearance

// A form's error line: the message in the error colour, hidden while there is none.
Text {
    visible: text !== ""
    width: parent ? parent.width : implicitWidth
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    font.pixelSize: 13
    color: AppPalette.error
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
