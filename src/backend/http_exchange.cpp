#include "http_exchange.h"

#include "media_headers.h"
#include "redirect_rules.h"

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

// What went wrong, in words of our own: Qt's errorString() is English and carries the whole request
// address, which may hold identifiers and must never reach a student-facing message.
QString describe(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("connection refused");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("connection closed by the server");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("host not found");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("secure connection failed");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return QStringLiteral("network unavailable");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
        return QStringLiteral("proxy failure");
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("request cancelled");
    case QNetworkReply::ProtocolFailure:
        return QStringLiteral("broken answer");
    default:
        return QStringLiteral("network error %1").arg(int(error));
    }
}

TransportError failureFor(const QNetworkReply &reply, const ReplyState &state)
{
    const QString detail = describe(reply.error());
    switch (reply.error()) {
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        // Qt reports its own inactivity limit (setTransferTimeout) as a cancellation: a request
        // that was silent for the whole limit timed out. Whether the request had gone out tells
        // a silent connect from a silent server.
        if (reply.error() == QNetworkReply::TimeoutError || state.silentForWholeLimit(reply.request().transferTimeout())) {
            // Qt's own text ("Operation canceled") would mislead: the kind says it all.
            return TransportError(state.requestSent ? TransportErrorKind::receiveTimeout
                                                    : TransportErrorKind::connectTimeout);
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
    return TransportError(TransportErrorKind::other, detail);
}

// Whether the transfer itself failed. Qt's error codes are not HTTP statuses: it reports 400 and
// 418 as ProtocolInvalidOperationError and a 407 as ProxyAuthenticationRequiredError. So an
// answer arrived exactly when the reply carries a status; only a connection that broke (or a
// broken frame) after the status line still spoils it, since the body is then incomplete.
bool isTransferFailure(QNetworkReply::NetworkError error, bool hasStatus)
{
    if (error == QNetworkReply::NoError)
        return false;
    const int code = int(error);
    if (code < 100 || error == QNetworkReply::ProtocolFailure)
        return true;
    return !hasStatus;
}

} // namespace

void applyRedirectPolicy(QNetworkRequest &request)
{
    // Followed here, hop by hop, rather than by Qt: Qt 6.4 sometimes sends the first GET of a
    // redirect chain twice. Each hop's answer still passes through the cookie jar.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
}

namespace {

struct Hop {
    int status = 0;
    QByteArray body;
    QUrl url;
    QUrl location;
};

QCoro::Task<Hop> sendOnce(QNetworkAccessManager *manager, QNetworkRequest request, QByteArray verb, QByteArray body,
                          qint64 maxAnswerBytes)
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
    const QVariant statusAttribute = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (isTransferFailure(raw->error(), statusAttribute.isValid()))
        throw failureFor(*raw, *state);
    if (!statusAttribute.isValid())
        throw TransportError(TransportErrorKind::badResponse, QStringLiteral("answer without an HTTP status"));
    Hop hop{statusAttribute.toInt(), bytes, raw->url(), {}};
    const QByteArray location = raw->rawHeader("Location");
    if (!location.isEmpty())
        hop.location = raw->url().resolved(QUrl::fromEncoded(location));
    co_return hop;
}

// A redirect to another origin takes nothing that belongs to this one: no signature or
// credentials, and a Referer of the origin at most, as a browser does. (The jar gives each hop
// its own cookies.)
void keepToOrigin(QNetworkRequest &request, const QUrl &next)
{
    for (const char *name : {"X-Tkx", "Authorization", "Cookie"})
        request.setRawHeader(name, QByteArray());
    if (request.hasRawHeader("Referer")) {
        const MediaHeaders referer{{}, QString::fromUtf8(request.rawHeader("Referer")), {}};
        request.setRawHeader("Referer", referer.refererFor(next));
    }
}


} // namespace

QCoro::Task<HttpAnswer> exchangeHttp(QNetworkAccessManager *manager, QNetworkRequest request, QByteArray verb,
                                     QByteArray body, qint64 maxAnswerBytes)
{
    constexpr int maxRedirects = 5;
    Hop hop;
    for (int redirects = 0;; ++redirects) {
        hop = co_await sendOnce(manager, request, verb, body, maxAnswerBytes);
        if (!isHttpRedirect(hop.status) || !hop.location.isValid() || hop.location.isEmpty())
            break;
        if (redirects == maxRedirects)
            throw TransportError(TransportErrorKind::other, QStringLiteral("more than %1 redirects").arg(maxRedirects));
        // Never from https to a less safe scheme.
        const QString scheme = hop.location.scheme().toLower();
        if ((scheme != QLatin1String("http") && scheme != QLatin1String("https"))
            || (request.url().scheme() == QLatin1String("https") && scheme != QLatin1String("https")))
            throw TransportError(TransportErrorKind::other, QStringLiteral("redirect to a less safe address refused"));
        // 301-303 turn the request into a GET without a body, as browsers do; 307/308 keep both.
        if (hop.status != 307 && hop.status != 308 && verb != "HEAD") {
            verb = "GET";
            body.clear();
            request.setHeader(QNetworkRequest::ContentTypeHeader, QVariant());
        }
        if (!isSameOrigin(request.url(), hop.location))
            keepToOrigin(request, hop.location);
        request.setUrl(hop.location);
    }

    const QString text = QString::fromUtf8(hop.body);
    if (hop.status >= 500) {
        throw TransportError(TransportErrorKind::badResponse, QStringLiteral("HTTP %1").arg(hop.status),
                             TransportResponse{hop.status, text});
    }
    co_return HttpAnswer{hop.status, text, hop.url};
}
