#pragma once

#include "playback/media_controls/media_session.h"
#include "playback/player/player_stream_controller.h"
#include "playback/ui/player_controls_controller.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>


// Ties one player page to the desktop's media controls for as long as the page is open: shows the
// open video (its title, its course, its length), whether it plays, its speed and volume, and
// whether the course still allows seeking; and carries out the desktop's commands through the same
// entries as the page's own controls: play, pause, speed and volume through the controls' state,
// seeks through the driver and so through the course's seek policy. A seek while seeking is locked
// goes to the policy all the same, so the student sees the same refusal as anywhere else.
class PlayerMediaControls : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlayerStreamController *driver READ driver WRITE setDriver NOTIFY driverChanged)
    Q_PROPERTY(PlayerControlsController *controls READ controls WRITE setControls NOTIFY controlsChanged)
    Q_PROPERTY(QString courseName READ courseName WRITE setCourseName NOTIFY courseNameChanged)

public:
    // The platform's session (none where the desktop has no media controls).
    explicit PlayerMediaControls(QObject *parent = nullptr);
    // Takes ownership of `session`.
    PlayerMediaControls(MediaSession *session, QObject *parent = nullptr);
    // The desktop is told that playback stopped, and the session goes.
    ~PlayerMediaControls() override;

    PlayerStreamController *driver() const { return m_driver; }
    void setDriver(PlayerStreamController *driver);
    PlayerControlsController *controls() const { return m_controls; }
    void setControls(PlayerControlsController *controls);
    QString courseName() const { return m_courseName; }
    void setCourseName(const QString &name);

    MediaSession *session() const { return m_session; }
    // What the desktop is shown now.
    MediaSessionState currentState() const;

signals:
    void driverChanged();
    void controlsChanged();
    void courseNameChanged();
    // The desktop asked for the player's window.
    void raiseRequested();

private:
    void attachLogic();
    void refresh();
    void play(bool wanted);
    void seekBy(qint64 offsetMs);
    void seekTo(qint64 targetMs);
    bool isOpen() const;

    QPointer<MediaSession> m_session;
    QPointer<PlayerStreamController> m_driver;
    QPointer<PlayerLogic> m_logic;
    QPointer<PlayerControlsController> m_controls;
    QString m_courseName;
};
