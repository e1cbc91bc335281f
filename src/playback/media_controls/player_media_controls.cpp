/*
 * Translates between a page's player objects and the desktop session. Change signals from the
 * driver, its logic and its video controller end in refresh(), which rebuilds the whole state and
 * leaves it to the session to find what differs. In the other direction, playback requests act
 * only while isOpen() holds, then go to the controls, the driver or the logic. Finished seeks take
 * a separate path, since a position is not part of the state.
 */
#include "playback/media_controls/player_media_controls.h"

#include "playback/media_controls/media_session.h"
#include "playback/player/player_logic.h"
#include "playback/player/player_stream_controller.h"
#include "playback/player/seek_chain.h"
#include "playback/ui/player_controls_controller.h"
#include "playback/player/player_texts.h"
#include "playback/video/adaptive_video_controller.h"


#include <algorithm>

using namespace std::chrono;

PlayerMediaControls::PlayerMediaControls(QObject *parent) : PlayerMediaControls(createPlatformMediaSession(), parent) {}

PlayerMediaControls::PlayerMediaControls(MediaSession *session, QObject *parent) : QObject(parent), m_session(session)
{
    // With no session nothing is connected, but the setters and currentState() still work.
    if (!m_session)
        return;
    m_session->setParent(this);
    // Called whenever the desktop reads the position, so it must cope with a driver that is gone
    // or a video not yet open: both give 0.
    m_session->setPositionSource([this] {
        const AdaptiveVideoController *controller = m_driver ? m_driver->controller() : nullptr;
        return controller && isOpen() ? qint64(controller->position().count()) : qint64(0);
    });
    connect(m_session, &MediaSession::playRequested, this, [this] { play(true); });
    connect(m_session, &MediaSession::pauseRequested, this, [this] { play(false); });
    // Stop keeps the place: a lesson is not rewound from the panel (that would be a seek the
    // course's policy counts).
    connect(m_session, &MediaSession::stopRequested, this, [this] { play(false); });
    // Open is checked first, because the current play state is read through the driver's
    // controller.
    connect(m_session, &MediaSession::playPauseRequested, this, [this] {
        if (isOpen())
            play(!m_driver->controller()->isPlaying());
    });
    connect(m_session, &MediaSession::seekByRequested, this, &PlayerMediaControls::seekBy);
    connect(m_session, &MediaSession::setPositionRequested, this, [this](const QString &trackId, qint64 positionMs) {
        // Outside the video's length, or for a video no longer open: ignored, as the desktop expects.
        if (!isOpen() || trackId != m_logic->videoId() || positionMs < 0
            || positionMs > m_driver->controller()->duration().count())
            return;
        seekTo(positionMs);
    });
    connect(m_session, &MediaSession::rateRequested, this, [this](double rate) {
        // Zero and negative rates are dropped before snapSpeed sees them.
        if (isOpen() && m_controls && rate > 0)
            m_controls->chooseSpeed(player_texts::snapSpeed(rate));
    });
    connect(m_session, &MediaSession::volumeRequested, this, [this](double volume) {
        // The desktop's 0..1 becomes the controls' 0..100: 0.35 gives 35, and 1.5 is held at 100.
        if (isOpen() && m_controls)
            m_controls->applyVolume(std::clamp(volume, 0.0, 1.0) * 100.0);
    });
    connect(m_session, &MediaSession::raiseRequested, this, &PlayerMediaControls::raiseRequested);
    refresh();
}

PlayerMediaControls::~PlayerMediaControls()
{
    if (m_session) {
        m_session->publish(MediaSessionState{});
        // Deleted here rather than left to the parent's cleanup of children, which runs after
        // m_driver and m_logic are destroyed, while the position source still reads them.
        delete m_session;
    }
}

void PlayerMediaControls::setDriver(PlayerStreamController *driver)
{
    if (m_driver == driver)
        return;
    // Everything the old driver, its controller and its chain send to this object is cut, or a
    // page that changed drivers would keep reacting to the previous one. The old logic is let go
    // in attachLogic().
    if (m_driver) {
        disconnect(m_driver, nullptr, this, nullptr);
        if (m_driver->controller())
            disconnect(m_driver->controller(), nullptr, this, nullptr);
        if (m_driver->seekChain())
            disconnect(m_driver->seekChain(), nullptr, this, nullptr);
    }
    m_driver = driver;
    if (m_driver) {
        connect(m_driver, &PlayerStreamController::logicChanged, this, &PlayerMediaControls::attachLogic);
        connect(m_driver, &PlayerStreamController::pageTitleChanged, this, &PlayerMediaControls::refresh);
        connect(m_driver, &PlayerStreamController::openedChanged, this, &PlayerMediaControls::refresh);
        connect(m_driver, &PlayerStreamController::closedChanged, this, &PlayerMediaControls::refresh);
        // The controller and the seek chain are looked up at this moment, so they must exist when
        // the driver is set for their signals to be heard.
        if (AdaptiveVideoController *controller = m_driver->controller()) {
            connect(controller, &AdaptiveVideoController::playingChanged, this, &PlayerMediaControls::refresh);
            connect(controller, &AdaptiveVideoController::durationChanged, this, &PlayerMediaControls::refresh);
            connect(controller, &AdaptiveVideoController::speedChanged, this, &PlayerMediaControls::refresh);
            connect(controller, &AdaptiveVideoController::volumeChanged, this, &PlayerMediaControls::refresh);
            connect(controller, &AdaptiveVideoController::disposedChanged, this, &PlayerMediaControls::refresh);
        }
        // Every finished seek, the student's or the resume's, is a jump the desktop must hear of:
        // it extrapolates the position from the last one it was told.
        if (SeekChain *chain = m_driver->seekChain()) {
            connect(chain, &SeekChain::advanced, this, [this] {
                if (m_session && isOpen())
                    m_session->seeked(m_driver->controller()->position().count());
            });
        }
    }
    // Also refreshes, so setting a null driver publishes the stopped state.
    attachLogic();
    emit driverChanged();
}

void PlayerMediaControls::attachLogic()
{
    // Runs again on each logicChanged, moving the stateChanged connection to the new logic. A null
    // logic makes isOpen() false.
    PlayerLogic *logic = m_driver ? m_driver->logic() : nullptr;
    if (logic != m_logic) {
        if (m_logic)
            disconnect(m_logic, nullptr, this, nullptr);
        m_logic = logic;
        if (m_logic)
            connect(m_logic, &PlayerLogic::stateChanged, this, &PlayerMediaControls::refresh);
    }
    refresh();
}

void PlayerMediaControls::setControls(PlayerControlsController *controls)
{
    if (m_controls == controls)
        return;
    // No refresh: nothing in the published state is read from the controls.
    m_controls = controls;
    emit controlsChanged();
}

void PlayerMediaControls::setCourseName(const QString &name)
{
    if (m_courseName == name)
        return;
    m_courseName = name;
    emit courseNameChanged();
    refresh();
}

bool PlayerMediaControls::isOpen() const
{
    // Each pointer is tested before it is used. Callers rely on this: after a true result they use
    // the driver, its controller and m_logic without further checks.
    return m_driver && !m_driver->isClosed() && m_driver->isOpened() && m_driver->controller()
           && !m_driver->controller()->isDisposed() && m_logic && m_logic->hasReady();
}

MediaSessionState PlayerMediaControls::currentState() const
{
    MediaSessionState state;
    // The default state: stopped, with no track and nothing allowed.
    if (!isOpen())
        return state;
    const AdaptiveVideoController *controller = m_driver->controller();
    // An open video is playing or paused; stopped is kept for no open video.
    state.status = controller->isPlaying() ? MediaSessionState::Status::playing : MediaSessionState::Status::paused;
    state.trackId = m_logic->videoId();
    // The title the page shows: the service's name of the video, else the one it was listed with.
    state.title = m_driver->pageTitle().simplified();
    state.album = m_courseName.simplified();
    // A negative duration becomes 0, which means the length is unknown.
    state.lengthMs = std::max<qint64>(0, controller->duration().count());
    state.canPlay = true;
    state.canSeek = m_logic->canSeek();
    state.rate = controller->speed();
    // The reverse of the volume request: 35 becomes 0.35, and anything above 100 shows as 1.0.
    state.volume = std::clamp(controller->volume() / 100.0, 0.0, 1.0);
    return state;
}

void PlayerMediaControls::refresh()
{
    if (m_session)
        m_session->publish(currentState());
}

void PlayerMediaControls::play(bool wanted)
{
    // Needed because togglePlay() flips the state: without this check, Play on a running video
    // would pause it.
    if (!isOpen() || m_driver->controller()->isPlaying() == wanted)
        return;
    if (m_controls) {
        m_controls->togglePlay();
        return;
    }
    // Without controls attached the driver is told directly.
    if (wanted)
        m_driver->play();
    else
        m_driver->pause();
}

void PlayerMediaControls::seekBy(qint64 offsetMs)
{
    if (!isOpen())
        return;
    const AdaptiveVideoController *controller = m_driver->controller();
    // The relative jump becomes an absolute target, so both kinds of seek share seekTo().
    seekTo(player_texts::stepTarget(controller->position(), controller->duration(), milliseconds(offsetMs)).count());
}

void PlayerMediaControls::seekTo(qint64 targetMs)
{
    // Callers must have checked isOpen(), since m_logic and m_driver are used unguarded here.
    if (m_logic->canSeek())
        m_driver->seekTo(targetMs);
    else
        m_logic->requestSeek(targetMs); // refused by the policy, which says why
}
