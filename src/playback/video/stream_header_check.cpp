/*
 * Checks cookies, then Referer and User-Agent, and throws at the first one that would break its
 * header line; a normal return means these passed.
 */
#include "stream_header_check.h"

#include "playback/video/video_controller_error.h"

namespace {

bool breaksLine(QByteArrayView text)
{
    return text.contains('\r') || text.contains('\n') || text.contains('\0');
}

void refuse(const QString &what)
{
    throw VideoArgumentError(QStringLiteral("headers"), QStringLiteral("%1 contains a line break.").arg(what));
}

} // namespace

void checkStreamHeaders(const StreamHeaders &headers)
{
    for (const QNetworkCookie &cookie : headers.cookies) {
        const QByteArray name = cookie.name();
        // In a Cookie header '=' ends the name and ';' ends the pair. simplified() keeps line
        // breaks out of the message.
        if (name.isEmpty() || name.contains('=') || name.contains(';') || name.contains(' ') || breaksLine(name))
            throw VideoArgumentError(QStringLiteral("headers"), QStringLiteral("Invalid cookie name \"%1\".").arg(QString::fromUtf8(name).simplified()));
        // A ';' in the value is refused with the same message.
        if (breaksLine(cookie.value()) || cookie.value().contains(';'))
            refuse(QStringLiteral("Cookie %1").arg(QString::fromUtf8(name)));
    }
    if (breaksLine(headers.referer.toUtf8()))
        refuse(QStringLiteral("Referer"));
    if (breaksLine(headers.userAgent.toUtf8()))
        refuse(QStringLiteral("User-Agent"));
}
