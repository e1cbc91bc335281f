import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Templates as T
import ZxrStudy.Appearance
import ZxrStudy.Courses

// The course find: a field bound to the page's CourseFindController query and the ranked results
// as the student types. Closes with the chosen result (course and target) or with nothing.
Basic.Popup {
    id: dialog

    property CourseFindController controller
    // The dashboard offers a retry of the content load; the course page does not.
    property bool canRetry: false
    signal retryRequested()

    // Emitted once, when the dialog closes: the choice, not valid when there is none.
    signal finished(courseFindChoice choice)
    property courseFindChoice choice

    function choose(row) {
        choice = controller.choice(row);
        close();
    }

    function focusField() {
        field.forceActiveFocus();
        field.cursorPosition = field.text.length;
    }

    parent: T.Overlay.overlay
    readonly property real windowWidth: parent ? parent.width : 0
    readonly property real windowHeight: parent ? parent.height : 0
    width: Math.min(windowWidth - 32, 640)
    height: Math.min(0.72 * windowHeight, 560)
    x: Math.round((windowWidth - width) / 2)
    y: Math.round((windowHeight - height) / 2)
    padding: 0
    modal: true
    dim: true
    focus: true
    closePolicy: Basic.Popup.CloseOnEscape | Basic.Popup.CloseOnPressOutside

    T.Overlay.modal: Rectangle { color: AppPalette.scrim }

    onOpened: Qt.callLater(dialog.focusField)
    onClosed: finished(choice)

    background: Rectangle {
        radius: 12
        color: AppPalette.surface
        border.width: 1
        border.color: AppPalette.outlineVariant
    }

    contentItem: FocusScope {
        id: box
        objectName: "course_find_overlay"
        focus: true

        // One result row, never shown, built in the background while the dialog opens and then
        // dropped: the first results find the row's types and bindings ready in the engine and
        // only build their own rows.
        Loader {
            id: rowWarmUp
            asynchronous: true
            visible: false
            onLoaded: Qt.callLater(() => rowWarmUp.active = false)
            sourceComponent: CourseFindResultRow {
                width: 400
                titleText: "Bài 1: Giới thiệu khóa học"
                subtitleText: "Chương 1: Bắt đầu"
                divider: true
            }
        }

        Shortcut {
            sequences: ["Ctrl+F", "Meta+F"]
            context: Qt.WindowShortcut
            enabled: dialog.opened
            onActivated: dialog.focusField()
        }

        Item {
            id: header
            width: parent.width
            height: 56
            Text {
                objectName: "course_find_title"
                anchors.left: parent.left
                anchors.leftMargin: 20
                anchors.right: closeButton.left
                anchors.verticalCenter: parent.verticalCenter
                text: "Tìm kiếm"
                textFormat: Text.PlainText
                font.pixelSize: 18
                font.weight: Font.DemiBold
                color: AppPalette.onSurface
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            AppIconButton {
                id: closeButton
                objectName: "course_find_close"
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                iconName: "close"
                iconColor: AppPalette.onSurface
                toolTipText: "Đóng"
                onClicked: dialog.close()
            }
        }

        Basic.TextField {
            id: field
            objectName: "course_find_text_field"
            anchors.top: header.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 20
            anchors.rightMargin: 20
            focus: true
            leftPadding: 40
            rightPadding: clearButton.visible ? 44 : 12
            text: dialog.controller ? dialog.controller.query : ""
            placeholderText: "Tìm khóa học, bài học hoặc video"
            placeholderTextColor: AppPalette.onSurfaceVariant
            color: AppPalette.onSurface
            font.pixelSize: 15
            inputMethodHints: Qt.ImhNoPredictiveText
            EnterKey.type: Qt.EnterKeySearch
            Accessible.name: placeholderText
            onTextEdited: if (dialog.controller) dialog.controller.query = text
            background: Rectangle {
                implicitHeight: 48
                radius: 8
                color: AppPalette.surface
                border.width: 1
                border.color: AppPalette.outline
                FocusRing {
                    offset: 0
                    radius: 8
                    shown: field.activeFocus
                }
            }
            Icon {
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                size: 20
                color: AppPalette.onSurfaceVariant
            }
            AppIconButton {
                id: clearButton
                objectName: "course_find_clear"
                anchors.right: parent.right
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                visible: field.text !== ""
                iconName: "close"
                iconColor: AppPalette.onSurfaceVariant
                toolTipText: "Xóa tìm kiếm"
                focusPolicy: Qt.NoFocus
                onClicked: {
                    field.clear();
                    if (dialog.controller)
                        dialog.controller.query = "";
                    dialog.focusField();
                }
            }
        }

        Item {
            id: area
            anchors.top: field.bottom
            anchors.topMargin: 12
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            clip: true

            readonly property bool loading: dialog.controller !== null && dialog.controller.loading

            // The thin progress bar while more content is expected.
            Rectangle {
                id: progress
                objectName: "course_find_progress"
                width: parent.width
                height: 2
                visible: area.loading
                color: AppPalette.alpha(AppPalette.primary, 0.2)
                Rectangle {
                    id: runner
                    width: parent.width * 0.3
                    height: parent.height
                    color: AppPalette.primary
                    NumberAnimation on x {
                        running: progress.visible
                        loops: Animation.Infinite
                        from: -runner.width
                        to: progress.width
                        duration: 1200
                    }
                }
            }

            Rectangle {
                id: band
                objectName: "course_find_message"
                x: 20
                y: 8
                width: parent.width - 40
                height: visible ? Math.max(messageText.implicitHeight, retryButton.visible ? retryButton.height : 0) + 16 : 0
                visible: dialog.controller !== null && dialog.controller.hasMessage
                radius: 8
                color: AppPalette.alpha(AppPalette.warning, 0.12)
                Text {
                    id: messageText
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    anchors.right: retryButton.visible ? retryButton.left : parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: dialog.controller ? dialog.controller.message : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 4
                    elide: Text.ElideRight
                    font.pixelSize: 12
                    color: AppPalette.onSurface
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Basic.Button {
                    id: retryButton
                    objectName: "course_find_retry"
                    anchors.right: parent.right
                    anchors.rightMargin: 4
                    anchors.verticalCenter: parent.verticalCenter
                    visible: dialog.canRetry
                    flat: true
                    text: "Thử lại"
                    font.pixelSize: 14
                    Accessible.name: text
                    Accessible.onPressAction: clicked()
                    onClicked: dialog.retryRequested()
                    contentItem: Text {
                        text: retryButton.text
                        textFormat: Text.PlainText
                        font: retryButton.font
                        color: AppPalette.primary
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    background: Item {
                        implicitHeight: 36
                        Rectangle {
                            anchors.fill: parent
                            radius: 18
                            color: AppPalette.primary
                            opacity: retryButton.down ? 0.12 : retryButton.hovered ? 0.08 : 0
                        }
                        FocusRing {
                            offset: 0
                            radius: 18
                            shown: retryButton.visualFocus
                        }
                    }
                }
            }

            Item {
                id: results
                anchors.top: band.visible ? band.bottom : parent.top
                anchors.topMargin: band.visible ? 8 : 2
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom

                readonly property bool hint: !dialog.controller || dialog.controller.queryIsEmpty
                readonly property int count: dialog.controller ? dialog.controller.results.count : 0

                Column {
                    objectName: hint ? "course_find_hint" : "course_find_empty"
                    readonly property bool hint: results.hint
                    anchors.centerIn: parent
                    width: parent.width - 48
                    spacing: 12
                    visible: results.hint || results.count === 0
                    Icon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        size: 36
                        name: results.hint ? "search" : area.loading ? "hourglass" : "search-off"
                        color: AppPalette.onSurfaceVariant
                    }
                    Text {
                        objectName: "course_find_notice"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: results.hint ? "Nhập từ khóa để tìm trong nội dung khóa học."
                              : area.loading ? "Đang tải thêm nội dung khóa học…" : "Không tìm thấy kết quả."
                        textFormat: Text.PlainText
                        font.pixelSize: 14
                        color: AppPalette.onSurfaceVariant
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }

                ListView {
                    id: list
                    objectName: "course_find_results"
                    // The first results build their rows, the costliest frame of typing. The list
                    // opens in bands of about two rows a frame, so no frame builds more than those.
                    // It keeps no cache of rows below until then (a first fill would build those in
                    // the same frame); once open, the cache's rows are built between frames, and
                    // later results reuse them all.
                    property real opened: 0
                    readonly property bool grown: opened >= parent.height
                    width: parent.width
                    height: Math.min(parent.height, Math.max(opened, 150))
                    cacheBuffer: grown ? 320 : 0
                    Connections {
                        target: list.visible && !list.grown ? list.Window.window : null
                        function onFrameSwapped() { list.opened = list.height + 150 }
                    }
                    visible: !results.hint && results.count > 0
                    model: dialog.controller ? dialog.controller.results : null
                    clip: true
                    bottomMargin: 12
                    boundsBehavior: Flickable.StopAtBounds
                    // Rows leaving with one keystroke come back with the next.
                    reuseItems: true
                    // One Tab stop after the field: the current result takes the focus, arrows
                    // move it, Enter chooses it.
                    activeFocusOnTab: true
                    // A list filled after it was built has no current row yet.
                    onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0
                    Accessible.role: Accessible.List
                    Accessible.name: "Kết quả tìm kiếm"
                    Basic.ScrollBar.vertical: Basic.ScrollBar {}

                    delegate: CourseFindResultRow {
                        required property int index
                        required property int kind
                        required property string title
                        required property string subtitle
                        required property string key
                        width: list.width
                        objectName: key
                        kindValue: kind
                        titleText: title
                        subtitleText: subtitle
                        divider: index > 0
                        onChosen: dialog.choose(index)
                    }
                }
            }
        }
    }
}
