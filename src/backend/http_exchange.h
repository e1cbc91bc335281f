#pragma once

#include "transport_error.h"

#include <QByteArray>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>

#include <QCoroTask>

class QNetworkAccessManager;

// One answered request: a status below 500 and the body as text.
struct HttpAnswer {
    int status = 0;
    QString body;
    QUrl finalUrl;
};

// Answers larger than this are refused rather than buffered without bound.
inline constexpr qint64 kMaxAnswerBytes = 64ll * 1024 * 1024;

// Sends one request on `manager` and applies the channel's status rule: any status below 500 is
// an answer (whatever Qt's error() says), 500 or more, no status, or a network failure is a
// TransportError. The body is decoded as UTF-8 with invalid bytes replaced.
QCoro::Task<HttpAnswer> exchangeHttp(QNetworkAccessManager *manager, QNetworkRequest request, QByteArray verb,
                                     QByteArray body = {}, qint64 maxAnswerBytes = kMaxAnswerBytes);

// Redirects on both channels: followed by exchangeHttp, never to a less safe scheme, at most 5.
void applyRedirectPolicy(QNetworkRequest &request);
