/*
 * Builds the text form of a failed request from its kind plus the best detail at hand. The
 * constructor hands that text to AppError and keeps the parts separately, so callers can still
 * branch on kind or status.
 */
#include "transport_error.h"

QString transportErrorKindName(TransportErrorKind kind)
{
    switch (kind) {
    case TransportErrorKind::connectTimeout:
        return QStringLiteral("connectTimeout");
    case TransportErrorKind::sendTimeout:
        return QStringLiteral("sendTimeout");
    case TransportErrorKind::receiveTimeout:
        return QStringLiteral("receiveTimeout");
    case TransportErrorKind::badCertificate:
        return QStringLiteral("badCertificate");
    case TransportErrorKind::badResponse:
        return QStringLiteral("badResponse");
    case TransportErrorKind::cancelled:
        return QStringLiteral("cancelled");
    case TransportErrorKind::connectionError:
        return QStringLiteral("connectionError");
    case TransportErrorKind::other:
        // Shares the final return, which also catches a value outside the enumerators.
        break;
    }
    return QStringLiteral("other");
}

// The base is initialised first, so textFor reads message and response before they are moved into
// the members.
TransportError::TransportError(TransportErrorKind kind, std::optional<QString> message,
                               std::optional<TransportResponse> response)
    : AppError(textFor(kind, message, response)), m_kind(kind), m_detail(std::move(message)),
      m_response(std::move(response))
{
}

QString TransportError::textFor(TransportErrorKind kind, const std::optional<QString> &message,
                                const std::optional<TransportResponse> &response)
{
    // A non-empty message wins over the status; badResponse with status 502 and no message gives
    // "TransportError(badResponse): HTTP 502".
    QString text = QStringLiteral("TransportError(%1)").arg(transportErrorKindName(kind));
    // The body stays out of the text form: it may be a whole HTML page.
    if (message && !message->isEmpty())
        text += QStringLiteral(": ") + *message;
    else if (response)
        text += QStringLiteral(": HTTP %1").arg(response->status);
    return text;
}
