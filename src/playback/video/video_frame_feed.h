#pragma once

#include <QImage>
#include <QObject>

// Finished video frames for VideoItem to draw: the newest one, and a signal when it changes.
// Producers run on threads of their own (a renderer, a streaming thread); the item picks the
// frame up on its next paint.
class VideoFrameFeed : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The newest frame (a shared, read-only image); null before the first one.
    virtual QImage latestFrame() const = 0;

signals:
    // May be emitted on any thread; connect queued.
    void frameReady();
};
