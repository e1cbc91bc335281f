import QtQuick
import ZxrStudy.Courses

// Opens a page's find dialog over it on Ctrl/Cmd+F or `open()`, one at a time, and hands back
// the choice once the dialog has closed while the page is still shown.
Item {
    id: opener

    // The page the dialog belongs to: the shortcut works while it has the focus, which it gets
    // back when the dialog closes.
    required property Item page
    required property CourseFindController controller
    property bool canRetry: false
    readonly property bool isOpen: dialog !== null
    property CourseFindDialog dialog: null

    // Just before the dialog opens: the page feeds the controller.
    signal aboutToOpen()
    signal retryRequested()
    signal chosen(courseFindChoice choice)

    function open() {
        if (dialog)
            return;
        aboutToOpen();
        const made = dialogComponent.createObject(page, { controller: opener.controller, canRetry: opener.canRetry });
        if (!made)
            return;
        dialog = made;
        made.retryRequested.connect(opener.retryRequested);
        made.finished.connect(choice => {
            opener.dialog = null;
            made.destroy();
            if (!opener.page.visible)
                return;
            opener.page.forceActiveFocus();
            if (choice.valid)
                opener.chosen(choice);
        });
        made.open();
    }

    Component {
        id: dialogComponent
        CourseFindDialog {}
    }

    Shortcut {
        sequences: ["Ctrl+F", "Meta+F"]
        enabled: opener.page.activeFocus && !opener.isOpen
        onActivated: opener.open()
    }
}
