#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The player's keyboard control, as desktop players have it: Space or K plays and pauses,
// Left/Right ask for a 10-s step through the same seek rules as the buttons, Up/Down change the
// volume by 5, M mutes, F toggles full screen and Escape leaves it. Keys with Ctrl, Alt or Meta
// are left to the rest of the app (Ctrl+F opens find).
class PlayerKeys : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum Action { None, TogglePlay, StepBack, StepForward, VolumeUp, VolumeDown, ToggleMute, ToggleFullScreen, LeaveFullScreen };
    Q_ENUM(Action)

    Q_PROPERTY(int stepMs READ stepMs CONSTANT)
    Q_PROPERTY(double volumeStep READ volumeStep CONSTANT)

    static constexpr int kStepMs = 10000;
    static constexpr double kVolumeStep = 5;
    int stepMs() const { return kStepMs; }
    double volumeStep() const { return kVolumeStep; }

    Q_INVOKABLE static PlayerKeys::Action actionFor(int key, int modifiers, bool fullScreen);
};
