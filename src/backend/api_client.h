#pragma once

#include "backend/api_settings.h"
#include "form_fields.h"
#include "http_exchange.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>
#include <QUrlQuery>

#include <QCoroTask>

// The channel to the JSON API. Every answer with a status below 500 is returned as text for the
// caller to decode, an empty one included; no answer or a server error is a TransportError.
// Carries no cookies. Any number of requests may be in flight.
class ApiClient : public QObject
{
    Q_OBJECT

public:
    explicit ApiClient(ApiSettings settings, QObject *parent = nullptr);

    // `path` is appended to the API base address ("/users/login").
    QCoro::Task<QString> get(QString path);
    QCoro::Task<QString> putForm(QString path, FormFields fields);
    QCoro::Task<QString> postForm(QString path, FormFields fields);
    // A GET whose caller reads the status itself: every status below 500 is an answer, an empty
    // body included (the mobile update check).
    QCoro::Task<HttpAnswer> getAnswer(QString path, QUrlQuery query);

    static QString encodePathSegment(const QString &segment) { return ::encodePathSegment(segment); }

    const ApiSettings &settings() const { return m_settings; }
    // Largest answer accepted; tests lower it.
    void setMaxAnswerBytes(qint64 bytes) { m_maxAnswerBytes = bytes; }

private:
    QUrl urlFor(const QString &path) const;
    QNetworkRequest requestFor(const QUrl &url) const;
    QCoro::Task<QString> send(QUrl url, QByteArray verb, std::optional<FormFields> fields);

    ApiSettings m_settings;
    QNetworkAccessManager m_network;
    qint64 m_maxAnswerBytes = kMaxAnswerBytes;
};
