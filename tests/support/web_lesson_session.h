#pragma once

#include "support/fake_service.h"

#include "backend/client_user_agent.h"
#include "playback/video/stream_headers.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QRegularExpression>

// A lesson stream of the fake service, reached as the stream resolution reaches it: sign in on the
// web site, take a video token, open the lesson page and find the playlist in it. The playlist and
// its segments answer only to the web session's cookie, the lesson page as Referer and the client's
// User-Agent, which `headers()` gives.
class WebLessonSession
{
public:
    explicit WebLessonSession(FakeService &service) : m_service(service)
    {
        m_web.setCookieJar(new QNetworkCookieJar(&m_web));
    }

    // Empty when the lesson page gave its playlist, else what went wrong.
    QString open()
    {
        fetch(QStringLiteral("/dang-nhap"), "txtEmail=hocvien1&txtPassword=matkhau123");
        const QString token = QString::fromUtf8(fetch(QStringLiteral("/token-video-one"))).remove(QLatin1Char('"')).trimmed();
        if (token.size() != 40)
            return QStringLiteral("no video token: ") + token;
        m_lessonPage = m_service.webBase() + QStringLiteral("/khoa-hoc/KH01/V1111/") + token;
        const QString page = QString::fromUtf8(fetch(m_lessonPage.mid(m_service.webBase().size())));
        const auto match = QRegularExpression(QStringLiteral("/khoa-hoc/stream/[0-9a-f]{32}/[^\"'<\\s]+\\.m3u8")).match(page);
        if (!match.hasMatch())
            return QStringLiteral("no playlist in the lesson page: ") + page.left(300);
        m_playlist = QUrl(m_service.webBase() + match.captured(0));
        return {};
    }

    QUrl playlist() const { return m_playlist; }
    QString lessonPage() const { return m_lessonPage; }

    StreamHeaders headers()
    {
        return {m_web.cookieJar()->cookiesForUrl(QUrl(m_service.webBase())), m_lessonPage, clientUserAgent()};
    }

private:
    QByteArray fetch(const QString &path, const QByteArray &formBody = {})
    {
        QNetworkRequest request(QUrl(m_service.webBase() + path));
        request.setHeader(QNetworkRequest::UserAgentHeader, clientUserAgent());
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
        QNetworkReply *reply = formBody.isNull() ? m_web.get(request) : m_web.post(request, formBody);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        reply->deleteLater();
        return reply->readAll();
    }

    FakeService &m_service;
    QNetworkAccessManager m_web;
    QUrl m_playlist;
    QString m_lessonPage;
};
