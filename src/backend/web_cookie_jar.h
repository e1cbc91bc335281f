#pragma once

#include <QList>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QString>
#include <QUrl>

#include <memory>

// Cookie jar of the web site channel. Persistent when it has a folder (session cookies too, but never
// the web session's credentials PHPSESSID, ckid, tkli: those live in memory for the run); otherwise in
// memory. Expired cookies are neither sent nor kept. Every change rewrites the file atomically, owner-only.
class WebCookieJar : public QNetworkCookieJar
{
    Q_OBJECT

public:
    // The jar under "<app data>/.cookies/"; an in-memory jar when that folder cannot be used.
    // Never fails.
    static std::shared_ptr<WebCookieJar> create();
    // The jar kept in `folder` (created if needed); in memory when `folder` is empty or unusable.
    static std::shared_ptr<WebCookieJar> createIn(const QString &folder);
    static QString defaultFolder();

    bool isPersistent() const { return !m_filePath.isEmpty(); }
    // The file holding the cookies; empty for an in-memory jar.
    QString filePath() const { return m_filePath; }

    QList<QNetworkCookie> cookiesFor(const QUrl &url) const;
    QList<QNetworkCookie> unexpiredCookies() const;
    void clearAll();
    // Plants cookies as if `url` had answered with them (same defaults and checks), persisted.
    void insertCookies(const QList<QNetworkCookie> &cookies, const QUrl &url);

    bool setCookiesFromUrl(const QList<QNetworkCookie> &cookieList, const QUrl &url) override;
    bool insertCookie(const QNetworkCookie &cookie) override;
    bool updateCookie(const QNetworkCookie &cookie) override;
    bool deleteCookie(const QNetworkCookie &cookie) override;

private:
    explicit WebCookieJar(QString filePath);

    class Batch;
    void load();
    void save();

    QString m_filePath;
    int m_batchDepth = 0;
    bool m_dirty = false;
};
