#include "http_exchange.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

#include <QCoroNetworkReply>

#include <memory>

namespace {

struct ReplyState {
    bool requestSent = false;
    bool tooLarge = false;
    bool sslErrors = false;
};

struct DeleteLater {
    void operator()(QNetworkReply *reply) const
    {
        if (reply)
            reply->deleteLater();
    }
};

TransportError failureFor(const QNetworkReply &reply, const ReplyState &state, const QByteArray &body)
{
    const QString detail = reply.errorString();
    switch (reply.error()) {
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        // Nothing in this app aborts a request except the channel's own inactivity limit
        // (setTransferTimeout), which Qt reports as a cancellation or a time-out. Whether the
        // request had gone out tells a silent connect from a silent server.
        if (reply.error() == QNetworkReply::TimeoutError || reply.property("zxrTimedOut").toBool()) {
            return TransportError(state.requestSent ? TransportErrorKind::receiveTimeout
                                                    : TransportErrorKind::connectTimeout,
                                  detail);
        }
        return TransportError(TransportErrorKind::cancelled, detail);
    case QNetworkReply::SslHandshakeFailedError:
        return TransportError(state.sslErrors ? TransportErrorKind::badCertificate
                                              : TransportErrorKind::connectionError,
                              detail);
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
        return TransportError(TransportErrorKind::connectionError, detail);
    case QNetworkReply::ProtocolFailure:
        return TransportError(TransportErrorKind::badResponse, detail);
    default:
        break;
    }
    Q_UNUSED(body);
    return TransportError(TransportErrorKind::other, detail);
}

// Errors below 200 (and protocol errors) mean the transfer itself failed, whatever status may
// have arrived; content and server errors are HTTP statuses, judged by the status rule.
bool isTransferFailure(QNetworkReply::NetworkError error)
{
    if (error == QNetworkReply::NoError)
        return false;
    const int code = int(error);
    return code < 200 || (code >= 300 && code < 400);
}

} // namespace

void applyRedirectPolicy(QNetworkRequest &request)
{
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
}

QCoro::Task<HttpAnswer> exchangeHttp(QNetworkAccessManager *manager, QNetworkRequest request, QByteArray verb,
                                     QByteArray body, qint64 maxAnswerBytes)
{
    QNetworkReply *raw = nullptr;
    if (verb == "GET")
        raw = manager->get(request);
    else if (verb == "POST")
        raw = manager->post(request, body);
    else if (verb == "PUT")
        raw = manager->put(request, body);
    else
        raw = manager->sendCustomRequest(request, verb, body);
    std::unique_ptr<QNetworkReply, DeleteLater> reply(raw);

    // Shared with the signal handlers, which may outlive this frame until the reply is deleted.
    auto state = std::make_shared<ReplyState>();
    QObject::connect(raw, &QNetworkReply::requestSent, raw, [state] { state->requestSent = true; });
    QObject::connect(raw, &QNetworkReply::sslErrors, raw, [state] { state->sslErrors = true; });
    QObject::connect(raw, &QNetworkReply::downloadProgress, raw, [state, raw, maxAnswerBytes](qint64 received, qint64) {
        if (received > maxAnswerBytes && !state->tooLarge) {
            state->tooLarge = true;
            raw->abort();
        }
    });
    // Qt aborts a request that stays silent past the transfer time-out; remember that it was the
    // time-out, not a caller, that cancelled it.
    if (request.transferTimeout() > 0) {
        QObject::connect(raw, &QNetworkReply::errorOccurred, raw, [state, raw](QNetworkReply::NetworkError error) {
            if (error == QNetworkReply::OperationCanceledError && !state->tooLarge)
                raw->setProperty("zxrTimedOut", true);
        });
    }

    co_await raw;

    if (state->tooLarge) {
        throw TransportError(TransportErrorKind::badResponse,
                             QStringLiteral("answer larger than %1 bytes").arg(maxAnswerBytes));
    }
    const QByteArray bytes = raw->readAll();
    if (isTransferFailure(raw->error()))
        throw failureFor(*raw, *state, bytes);

    const QVariant statusAttribute = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QString text = QString::fromUtf8(bytes);
    if (!statusAttribute.isValid()) {
        throw TransportError(TransportErrorKind::badResponse,
                             raw->error() == QNetworkReply::NoError ? QStringLiteral("answer without an HTTP status")
                                                                    : raw->errorString());
    }
    const int status = statusAttribute.toInt();
    if (status >= 500) {
        throw TransportError(TransportErrorKind::badResponse, QStringLiteral("HTTP %1").arg(status),
                             TransportResponse{status, text});
    }
    co_return HttpAnswer{status, text, raw->url()};
}
