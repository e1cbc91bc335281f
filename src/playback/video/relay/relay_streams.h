#pragma once

#include "playback/video/stream_headers.h"

#include <QByteArray>
#include <QMutex>

#include <optional>

// The stream the relay serves now, shared between the UI thread (which sets it) and the relay's
// thread (which reads it for every request).
struct RelayStreams {
    // The headers of `id` when it is the current stream.
    std::optional<StreamHeaders> headersOf(const QByteArray &id) const
    {
        QMutexLocker lock(&mutex);
        if (id.isEmpty() || id != currentId)
            return std::nullopt;
        return currentHeaders;
    }

    void set(const QByteArray &id, const StreamHeaders &headers)
    {
        QMutexLocker lock(&mutex);
        currentId = id;
        currentHeaders = headers;
    }

    mutable QMutex mutex;
    QByteArray currentId;
    StreamHeaders currentHeaders;
};
