#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The HTTP headers every request of a stream (the playlist and each segment) must carry, in the
// order they are sent: one type from the resolver that builds them to the backend that sends them.
using StreamHeaders = QList<QPair<QString, QString>>;

// The first header of that name (names compare without case), or "".
inline QString streamHeaderValue(const StreamHeaders &headers, const QString &name)
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}
