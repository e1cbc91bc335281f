/*
 * Maps a key press to a player action without keeping state or performing the action itself.
 */
#include "player_keys.h"

PlayerKeys::Action PlayerKeys::actionFor(int key, int modifiers, bool fullScreen)
{
    // Tested before the key, so Ctrl+F gives None instead of full screen. Shift is not in the mask
    // and changes nothing.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return None;
    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_K:
    case Qt::Key_MediaTogglePlayPause:
        return TogglePlay;
    case Qt::Key_Left:
        return StepBack;
    case Qt::Key_Right:
        return StepForward;
    case Qt::Key_Up:
        return VolumeUp;
    case Qt::Key_Down:
        return VolumeDown;
    case Qt::Key_M:
        return ToggleMute;
    case Qt::Key_F:
        return ToggleFullScreen;
    case Qt::Key_Escape:
        return fullScreen ? LeaveFullScreen : None;
    default:
        return None;
    }
}
