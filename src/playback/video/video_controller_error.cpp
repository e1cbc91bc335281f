/*
 * Judges an error by its text alone: one marker anywhere in it is enough, so "HTTP error 404"
 * counts through "http error".
 */
#include "playback/video/video_controller_error.h"

#include <QStringList>

bool isStreamLossError(const QString &text)
{
    const QString lower = text.toLower();
    // Compared with lowercased text, so a marker containing a capital would not match.
    static const QStringList markers = {QStringLiteral("403"),
                                        QStringLiteral("forbidden"),
                                        QStringLiteral("permission to access"),
                                        QStringLiteral("http error"),
                                        QStringLiteral("failed to open"),
                                        QString::fromLatin1(kPlatformPlayerErrorMarker)};
    for (const QString &marker : markers) {
        if (lower.contains(marker))
            return true;
    }
    return false;
}
