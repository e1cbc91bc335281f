#include "http_exchange.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QElapsedTimer>

#include <QCoroNetworkReply>

#include <memory>

namespace {

struct ReplyState {
    bool requestSent = false;
    bool tooLarge = false;
    bool sslErrors = false;
    QElapsedTimer sinceActivity;
    qint64 silentMsAtError = 0; // Qt reports progress while it aborts: measure at the error itself

    bool silentForWholeLimit(int limitMs) const
    {
        // Qt's timer and ours start a few instants apart: allow a little slack.
        return limitMs > 0 && silentMsAtError >= limitMs - std::min(250, limitMs / 10);
    }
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
        // Qt reports its own inactivity limit (setTransferTimeout) as a cancellation: a request
        // that was silent for the whole limit timed out. Whether the request had gone out tells
        // a silent connect from a silent server.
        if (reply.error() == QNetworkReply::TimeoutError || state.silentForWholeLimit(reply.request().transferTimeout())) {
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
    // The same moments at which Qt restarts its transfer timer.
    state->sinceActivity.start();
    QObject::connect(raw, &QNetworkReply::requestSent, raw, [state] {
        state->requestSent = true;
        state->sinceActivity.restart();
    });
    QObject::connect(raw, &QNetworkReply::errorOccurred, raw, [state] { state->silentMsAtError = state->sinceActivity.elapsed(); });
    QObject::connect(raw, &QNetworkReply::sslErrors, raw, [state] { state->sslErrors = true; });
    QObject::connect(raw, &QNetworkReply::uploadProgress, raw, [state] { state->sinceActivity.restart(); });
    QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, [state] { state->sinceActivity.restart(); });
    QObject::connect(raw, &QNetworkReply::downloadProgress, raw, [state, raw, maxAnswerBytes](qint64 received, qint64) {
        state->sinceActivity.restart();
        if (received > maxAnswerBytes && !state->tooLarge) {
            state->tooLarge = true;
            raw->abort();
        }
    });

    co_await raw;

    if (state->tooLarge) {
        throw TransportError(TransportErrorKind::badResponse,
                             QStringLiteral("answer larger than %1 bytes").arg(maxAnswerBytes));
    }
    const QByteArray bytes = raw->isOpen() ? raw->readAll() : QByteArray();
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
