#pragma once

#include <QHash>
#include <QList>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <memory>

// Cookie jar of the web site channel. Persistent when it has a folder (session cookies too, but never
// the web session's credentials PHPSESSID, ckid, tkli: those live in memory for the run); otherwise in
// memory. Expired cookies are neither sent nor kept.
//
// Bounded as browsers bound theirs: at most kMaxCookiesPerDomain cookies per site (the domain's last
// two labels, or its IP address) and kMaxCookies in all, each at most kMaxCookieBytes of name and
// value (larger ones are refused). When a limit is passed, expired cookies go first, then the least
// recently used (sent or set).
//
// Changes reach the file a short while later, many at once (a page answer can set several cookies,
// and every answer may), always atomically and owner-only; pending changes are written when the jar
// is destroyed, when the application quits, and at once by clearAll().
class WebCookieJar : public QNetworkCookieJar
{
    Q_OBJECT

public:
    static constexpr int kMaxCookiesPerDomain = 180;
    static constexpr int kMaxCookies = 3000;
    static constexpr qsizetype kMaxCookieBytes = 4096;
    static constexpr std::chrono::milliseconds kDefaultWriteDelay{1000};

    // The jar under "<app data>/.cookies/"; an in-memory jar when that folder cannot be used.
    // Never fails.
    static std::shared_ptr<WebCookieJar> create();
    // The jar kept in `folder` (created if needed); in memory when `folder` is empty or unusable.
    static std::shared_ptr<WebCookieJar> createIn(const QString &folder);
    static QString defaultFolder();

    ~WebCookieJar() override;

    bool isPersistent() const { return !m_filePath.isEmpty(); }
    // The file holding the cookies; empty for an in-memory jar.
    QString filePath() const { return m_filePath; }

    QList<QNetworkCookie> cookiesFor(const QUrl &url) const;
    QList<QNetworkCookie> unexpiredCookies() const;
    void clearAll();
    // Plants cookies as if `url` had answered with them (same defaults and checks), persisted.
    void insertCookies(const QList<QNetworkCookie> &cookies, const QUrl &url);

    // How long a change waits for others before the file is written.
    void setWriteDelay(std::chrono::milliseconds delay) { m_writeTimer.setInterval(delay); }
    // Whether changes wait to be written.
    bool hasPendingWrite() const { return m_writeTimer.isActive(); }
    // Writes pending changes now.
    void flush();

    QList<QNetworkCookie> cookiesForUrl(const QUrl &url) const override;
    bool setCookiesFromUrl(const QList<QNetworkCookie> &cookieList, const QUrl &url) override;
    bool insertCookie(const QNetworkCookie &cookie) override;
    bool updateCookie(const QNetworkCookie &cookie) override;
    bool deleteCookie(const QNetworkCookie &cookie) override;

protected:
    bool validateCookie(const QNetworkCookie &cookie, const QUrl &url) const override;

private:
    explicit WebCookieJar(QString filePath);

    class Batch;
    void load();
    void save();
    void changed();
    void touch(const QNetworkCookie &cookie) const;
    void keepWithinLimits(const QNetworkCookie &added);

    QString m_filePath;
    int m_batchDepth = 0;
    bool m_dirty = false;
    QTimer m_writeTimer;
    // When each cookie (by name, domain and path) was last sent or set, on a counter.
    mutable QHash<QString, quint64> m_lastUse;
    mutable quint64 m_useClock = 0;
};
