#pragma once

#include "playback/player/player_stream_controller.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

class WatchHistoryStore;

// The player page's entry in the watch history: every stream the page opens makes its video the
// account's newest, with its length.
class WatchHistoryRecorder : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlayerStreamController *driver READ driver WRITE setDriver NOTIFY driverChanged)

public:
    // The store comes from the registry.
    explicit WatchHistoryRecorder(QObject *parent = nullptr);
    WatchHistoryRecorder(std::shared_ptr<WatchHistoryStore> store, QObject *parent = nullptr);
    ~WatchHistoryRecorder() override;

    PlayerStreamController *driver() const { return m_driver; }
    void setDriver(PlayerStreamController *driver);

signals:
    void driverChanged();

private:
    void record();

    std::shared_ptr<WatchHistoryStore> m_store;
    QPointer<PlayerStreamController> m_driver;
};
