import QtQuick
import ZxrStudy.Appearance

// Plain text the student can select with the mouse. A TextEdit costs several times a Text to
// build and to lay out again, and the find results rebuild their rows on every keystroke, so the
// selectable copy over the text exists only while the pointer is on it (`pointed`, which the owner
// knows from a mouse area it already has) or part of it is selected.
// A click that selects nothing is `tapped`.
Text {
    id: label

    property color textColor: AppPalette.onSurface
    signal tapped()
    // Whether the pointer is over the text (or what holds it); the owner sets it.
    property bool pointed: false
    // Set by the copy: a selection keeps it when the pointer leaves.
    property bool selecting: false

    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    // The copy draws the text while it is there.
    color: selectable.active ? "transparent" : textColor
    Accessible.ignored: true

    Loader {
        id: selectable
        anchors.fill: parent
        active: label.pointed || label.selecting
        sourceComponent: TextEdit {
            objectName: "selectable_text_copy"
            text: label.text
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            wrapMode: label.wrapMode
            font: label.font
            color: label.textColor
            selectionColor: AppPalette.alpha(AppPalette.primary, 0.3)
            selectedTextColor: label.textColor
            clip: true
            Accessible.ignored: true
            onSelectedTextChanged: label.selecting = selectedText !== ""
            TapHandler { onTapped: label.tapped() }
        }
    }
}
