#include "stream_header_check.h"

#include "playback/video/video_controller_error.h"

void checkStreamHeaders(const StreamHeaders &headers)
{
    for (const auto &[name, value] : headers) {
        for (const QChar c : name + value) {
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.isNull())
                throw VideoArgumentError(QStringLiteral("headers"), QStringLiteral("Header %1 contains a line break.").arg(name));
        }
        if (name.isEmpty() || name.contains(QLatin1Char(':')))
            throw VideoArgumentError(QStringLiteral("headers"), QStringLiteral("Invalid header name \"%1\".").arg(name));
    }
}
