import QtQuick
import ZxrStudy.Appearance

// The student's mark on a video: 1 in progress (filled pause, warning colour), 2 done (check),
// anything else not started (outlined play).
Icon {
    property int viewState: 0
    property color normalColor: AppPalette.onSurface

    name: viewState === 1 ? "pause-circle" : viewState === 2 ? "check-circle" : "play-circle-outline"
    color: viewState === 1 ? AppPalette.warning : normalColor
}
