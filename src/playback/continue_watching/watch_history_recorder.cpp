/*
 * Writes the opened video into the watch history. Both setDriver() and the driver's openedChanged
 * signal lead to record(), which checks the driver's state itself and passes the key, the current
 * UTC time and the length to the store.
 */
#include "playback/continue_watching/watch_history_recorder.h"

#include "playback/continue_watching/watch_history_store.h"
#include "playback/player/player_stream_controller.h"
#include "playback/video/adaptive_video_controller.h"

#include "core/service_registry.h"

namespace {

std::shared_ptr<WatchHistoryStore> registryStore()
{
    auto &registry = ServiceRegistry::instance();
    if (!registry.isRegistered<WatchHistoryStore>())
        return {};
    try {
        return registry.get<WatchHistoryStore>();
    } catch (...) {
        // A store that cannot be created counts as none, which turns record() into a no-op instead
        // of failing the player page.
        return {};
    }
}

} // namespace

WatchHistoryRecorder::WatchHistoryRecorder(QObject *parent) : WatchHistoryRecorder(registryStore(), parent) {}

WatchHistoryRecorder::WatchHistoryRecorder(std::shared_ptr<WatchHistoryStore> store, QObject *parent)
    : QObject(parent), m_store(std::move(store))
{
}

WatchHistoryRecorder::~WatchHistoryRecorder() = default;

void WatchHistoryRecorder::setDriver(PlayerStreamController *driver)
{
    if (m_driver == driver)
        return;
    if (m_driver)
        disconnect(m_driver, nullptr, this, nullptr);
    m_driver = driver;
    if (m_driver)
        connect(m_driver, &PlayerStreamController::openedChanged, this, &WatchHistoryRecorder::record);
    emit driverChanged();
    // The driver may have opened its stream before it was assigned, in which case no signal would
    // follow.
    record();
}

void WatchHistoryRecorder::record()
{
    if (!m_store || !m_driver || m_driver->isClosed() || !m_driver->isOpened())
        return;
    const auto &key = m_driver->record().key;
    if (!key)
        return;
    const AdaptiveVideoController *controller = m_driver->controller();
    // Without a controller, or with a negative duration, the length is stored as 0, meaning
    // unknown.
    const qint64 length = controller ? std::max<qint64>(0, controller->duration().count()) : 0;
    m_store->touch(key->userId, WatchHistoryEntry{key->courseId, key->videoId, QDateTime::currentDateTimeUtc(), length});
}
