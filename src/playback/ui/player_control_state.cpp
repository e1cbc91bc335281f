/*
 * Mirrors the controller's speed, volume and extra volume for the controls and passes changes on
 * to it. The changes run in detached coroutines that hold QPointers, because this object or the
 * controller may be destroyed during a wait. Volume and extra volume each have a busy flag, raised
 * before the coroutine starts and lowered once the controller's actual value has been read back.
 * Turning extra volume on may first wait for a warning: warningRequested announces it, and
 * answerWarning resumes the coroutine through warningAnswered.
 */
#include "playback/ui/player_control_state.h"

#include "playback/video/adaptive_video_controller.h"
#include "playback/player/extra_volume_warning_store.h"
#include "playback/player/player_texts.h"

#include "playback/video/extra_volume_multiplier.h"
#include "core/app_error.h"
#include "core/notice_center.h"
#include "core/service_registry.h"

#include <QCoroSignal>

#include <algorithm>
#include <QCoroTask>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcControls, "zxr.playback.controls")

namespace {

// A null result means no store, either because none is registered or because getting it threw.
// toggleExtraVolume then shows the warning each time extra volume is turned on.
std::shared_ptr<ExtraVolumeWarningStore> registryStore()
{
    auto &registry = ServiceRegistry::instance();
    if (!registry.isRegistered<ExtraVolumeWarningStore>())
        return {};
    try {
        return registry.get<ExtraVolumeWarningStore>();
    } catch (const std::exception &e) {
        qCWarning(lcControls).noquote() << "PlayerControls: warning store unavailable:" << e.what();
        return {};
    }
}

} // namespace

PlayerControlState::PlayerControlState(QObject *parent)
    : PlayerControlState(registryStore(), configuredExtraVolumeMultiplier(), parent)
{
}

PlayerControlState::PlayerControlState(std::shared_ptr<ExtraVolumeWarningStore> store, double multiplier, QObject *parent)
    : QObject(parent), m_store(std::move(store)), m_multiplier(multiplier)
{
}

PlayerControlState::~PlayerControlState()
{
    // A toggle waiting on the warning ends without touching anything.
    m_closing = true;
    // The waiting coroutine's QPointer is not yet null here, since it is cleared only in QObject's
    // own destructor. That is why m_closing is set before this signal and checked next to the
    // pointer.
    if (m_warningOpen)
        emit warningAnswered(false);
}

QObject *PlayerControlState::controller() const
{
    return m_controller.data();
}

void PlayerControlState::setController(QObject *controller)
{
    // An object of another type casts to null and is treated as no controller at all.
    auto *video = qobject_cast<AdaptiveVideoController *>(controller);
    if (video == m_controller)
        return;
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = video;
    // The flags belong to changes on the previous controller. A volume change that finds its
    // controller replaced leaves without lowering its flag, so without this reset applyVolume
    // would refuse every later call.
    m_extraBusy = false;
    m_volumeBusy = false;
    // With no controller the last shown values stay; otherwise all three are read afresh and
    // announced.
    readController();
    // An open (another video, a retry) puts the controller's speed back to 1: show what it plays at.
    if (m_controller) {
        connect(m_controller, &AdaptiveVideoController::speedChanged, this, [this](double speed) {
            // Snapped before the comparison, so a report that lands on the speed already shown
            // sends no signal.
            const double shown = player_texts::snapSpeed(speed);
            if (shown != m_speed) {
                m_speed = shown;
                emit speedChanged();
            }
        });
    }
    emit controllerChanged();
}

void PlayerControlState::readController()
{
    if (!m_controller)
        return;
    m_speed = player_texts::snapSpeed(m_controller->speed());
    m_volume = m_controller->volume();
    m_extraVolume = m_controller->extraVolume();
    emit speedChanged();
    emit volumeChanged();
    emit extraChanged();
}

void PlayerControlState::setUserId(const QString &userId)
{
    if (userId == m_userId)
        return;
    m_userId = userId;
    emit userIdChanged();
}

QString PlayerControlState::speedText() const
{
    return player_texts::speedText(m_speed);
}

bool PlayerControlState::supportsExtraVolume() const
{
    return m_controller && m_controller->supportsExtraVolume();
}

QString PlayerControlState::multiplierText() const
{
    return player_texts::multiplierText(m_multiplier);
}

void PlayerControlState::setWarningOpen(bool open)
{
    if (open == m_warningOpen)
        return;
    m_warningOpen = open;
    emit warningOpenChanged();
}

void PlayerControlState::togglePlay()
{
    emit bump();
    if (!m_controller)
        return;
    // The pointer is passed as a parameter rather than captured: parameters are copied into the
    // coroutine's frame, while captures would die with the temporary lambda at the end of this
    // statement. The task starts at once and runs on although its result is dropped, so the
    // controller checked above is still there for the first call.
    [](QPointer<AdaptiveVideoController> controller) -> QCoro::Task<> {
        try {
            if (controller->isPlaying())
                co_await controller->pause();
            else
                co_await controller->play();
        } catch (const std::exception &e) {
            // Nobody awaits this task, so an exception that left it would reach no one; it is
            // logged instead.
            qCWarning(lcControls).noquote() << "PlayerControls: play/pause failed:" << errorText(e);
        }
    }(m_controller);
}

void PlayerControlState::chooseSpeed(double speed)
{
    emit bump();
    QPointer<AdaptiveVideoController> controller = m_controller;
    if (!controller)
        return;
    [](QPointer<PlayerControlState> self, QPointer<AdaptiveVideoController> controller, double speed) -> QCoro::Task<> {
        try {
            co_await controller->setSpeed(speed);
        } catch (const std::exception &e) {
            // Not caught for the student: the shown speed simply stays as it was.
            qCWarning(lcControls).noquote() << "PlayerControls: speed change failed:" << errorText(e);
            co_return;
        }
        // A result that arrives after the controller was replaced is dropped, so the old video's
        // speed is not shown for the new one.
        if (self && controller && self->m_controller == controller) {
            self->m_speed = player_texts::snapSpeed(speed);
            emit self->speedChanged();
        }
    }(this, controller, speed);
}

void PlayerControlState::showVolume(double value)
{
    emit bump();
    // The shown value becomes the base for stepVolume and toggleMute even though the controller
    // has not received it.
    m_volume = value;
    emit volumeChanged();
}

void PlayerControlState::applyVolume(double value)
{
    // A call during a running change is dropped, not queued.
    if (m_volumeBusy || !m_controller)
        return;
    emit bump();
    m_volumeBusy = true;
    // volumeBusy shares this signal with the volume, so the raised flag reaches QML before the
    // change begins.
    emit volumeChanged();
    [](QPointer<PlayerControlState> self, QPointer<AdaptiveVideoController> controller, double value) -> QCoro::Task<> {
        bool failed = false;
        try {
            co_await controller->setVolume(value);
        } catch (const std::exception &e) {
            failed = true;
            qCWarning(lcControls).noquote() << "PlayerControls: volume change failed:" << errorText(e);
        }
        if (!self || self->m_closing || !controller || self->m_controller != controller)
            co_return;
        // Read back after success and failure alike: when the change fails, the slider returns to
        // the volume the controller really has.
        self->m_volume = controller->volume();
        self->m_volumeBusy = false;
        emit self->volumeChanged();
        if (failed)
            NoticeCenter::instance().show(QString::fromUtf8(kVolumeFailed));
    }(this, m_controller, value);
}

void PlayerControlState::stepVolume(double delta)
{
    // Steps start from the shown volume. At 95 a step of 10 gives 100, and at 3 a step of -5 gives
    // 0.
    applyVolume(std::clamp(m_volume + delta, 0.0, 100.0));
}

void PlayerControlState::toggleMute()
{
    // At volume 40 the first call remembers 40 and applies 0, and the next one applies 40 again.
    // If the volume was brought to 0 by other means, the value from the last mute is used, or the
    // initial 100.
    if (m_volume > 0) {
        m_volumeBeforeMute = m_volume;
        applyVolume(0);
    } else {
        applyVolume(m_volumeBeforeMute > 0 ? m_volumeBeforeMute : 100.0);
    }
}

void PlayerControlState::toggleExtraVolume()
{
    if (m_extraBusy || !m_controller)
        return;
    emit bump();
    m_extraBusy = true;
    emit extraChanged();
    // The target is the opposite of the value shown at the time of the call, fixed before any
    // wait.
    [](QPointer<PlayerControlState> self, QPointer<AdaptiveVideoController> controller, bool on) -> QCoro::Task<> {
        try {
            // Turning extra volume off never asks. Turning it on asks when the store says this
            // user needs the warning, or when there is no store.
            if (on && (!self->m_store || self->m_store->needsWarning(self->m_userId))) {
                self->setWarningOpen(true);
                emit self->warningRequested();
                // The wait begins only after the handlers of warningRequested have returned, so
                // the answer has to come later than that, as it does from a dialog.
                const bool activate = co_await qCoro(self.data(), &PlayerControlState::warningAnswered);
                if (!self || self->m_closing)
                    co_return;
                self->setWarningOpen(false);
                // A refusal leaves the controller untouched and the store unmarked; extraChanged
                // makes the switch show its old state and become usable again.
                if (!activate) {
                    self->m_extraBusy = false;
                    emit self->extraChanged();
                    co_return;
                }
                // Recorded before the change is tried, so the user's acceptance counts even if
                // setExtraVolume then fails.
                if (self->m_store)
                    self->m_store->markWarned(self->m_userId);
            }
            if (!controller)
                co_return;
            co_await controller->setExtraVolume(on);
            if (!self || self->m_closing)
                co_return;
            self->m_extraVolume = controller ? controller->extraVolume() : self->m_extraVolume;
            self->m_extraBusy = false;
            emit self->extraChanged();
        } catch (const std::exception &e) {
            qCWarning(lcControls).noquote() << "PlayerControls: extra volume change failed:" << errorText(e);
            if (!self || self->m_closing)
                co_return;
            // The controller's own value is shown after a failure, not the requested one.
            if (controller)
                self->m_extraVolume = controller->extraVolume();
            self->m_extraBusy = false;
            emit self->extraChanged();
            NoticeCenter::instance().show(QString::fromUtf8(kExtraFailed));
        }
    }(this, m_controller, !m_extraVolume);
}

void PlayerControlState::answerWarning(bool activate)
{
    // An answer with no open warning is ignored, so a stray call from the dialog sends no signal.
    if (!m_warningOpen)
        return;
    emit warningAnswered(activate);
}

QString PlayerControlState::timeText(qint64 ms) const
{
    return player_texts::timeText(std::chrono::milliseconds(ms));
}

QString PlayerControlState::speedLabel(double speed) const
{
    return player_texts::speedText(speed);
}

QString PlayerControlState::volumeIcon(double volume) const
{
    // The high level leaves the switch to the return below it, which also covers a value outside
    // the enum.
    switch (player_texts::volumeLevel(volume)) {
    case player_texts::VolumeLevel::muted:
        return QStringLiteral("volume-off");
    case player_texts::VolumeLevel::low:
        return QStringLiteral("volume-low");
    case player_texts::VolumeLevel::high:
        break;
    }
    return QStringLiteral("volume-high");
}

QVariantList PlayerControlState::speeds() const
{
    // A QVariantList reaches QML as an array, which the controls can use directly as a model.
    QVariantList list;
    for (double speed : player_texts::kSpeeds)
        list.append(speed);
    return list;
}

qint64 PlayerControlState::stepTarget(qint64 positionMs, qint64 durationMs, qint64 deltaMs) const
{
    // QML passes plain millisecond counts; they are wrapped in chrono types for the shared rule
    // and unwrapped again for the result.
    return player_texts::stepTarget(std::chrono::milliseconds(positionMs), std::chrono::milliseconds(durationMs),
                                    std::chrono::milliseconds(deltaMs))
        .count();
}

qint64 PlayerControlState::sliderTarget(double valueMs) const
{
    return player_texts::sliderTarget(valueMs).count();
}
