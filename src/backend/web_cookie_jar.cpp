#include "web_cookie_jar.h"

#include "platform/private_file.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace {

const QString kFileName = QStringLiteral("cookies.json");
constexpr int kFormatVersion = 1;

// Cookie names and values are bytes: Latin-1 maps each byte to one character and back.
QJsonObject toJson(const QNetworkCookie &cookie)
{
    QJsonObject object{
        {QStringLiteral("name"), QString::fromLatin1(cookie.name())},
        {QStringLiteral("value"), QString::fromLatin1(cookie.value())},
        {QStringLiteral("domain"), cookie.domain()},
        {QStringLiteral("path"), cookie.path()},
        {QStringLiteral("secure"), cookie.isSecure()},
        {QStringLiteral("httpOnly"), cookie.isHttpOnly()},
    };
    if (!cookie.isSessionCookie())
        object.insert(QStringLiteral("expires"), cookie.expirationDate().toUTC().toString(Qt::ISODateWithMs));
    switch (cookie.sameSitePolicy()) {
    case QNetworkCookie::SameSite::Default:
        break;
    case QNetworkCookie::SameSite::None:
        object.insert(QStringLiteral("sameSite"), QStringLiteral("None"));
        break;
    case QNetworkCookie::SameSite::Lax:
        object.insert(QStringLiteral("sameSite"), QStringLiteral("Lax"));
        break;
    case QNetworkCookie::SameSite::Strict:
        object.insert(QStringLiteral("sameSite"), QStringLiteral("Strict"));
        break;
    }
    return object;
}

std::optional<QNetworkCookie> fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QString name = object.value(QStringLiteral("name")).toString();
    const QString domain = object.value(QStringLiteral("domain")).toString();
    if (name.isEmpty() || domain.isEmpty())
        return std::nullopt;
    QNetworkCookie cookie(name.toLatin1(), object.value(QStringLiteral("value")).toString().toLatin1());
    cookie.setDomain(domain);
    cookie.setPath(object.value(QStringLiteral("path")).toString(QStringLiteral("/")));
    cookie.setSecure(object.value(QStringLiteral("secure")).toBool());
    cookie.setHttpOnly(object.value(QStringLiteral("httpOnly")).toBool());
    const QJsonValue expires = object.value(QStringLiteral("expires"));
    if (expires.isString()) {
        const QDateTime when = QDateTime::fromString(expires.toString(), Qt::ISODateWithMs);
        if (!when.isValid())
            return std::nullopt;
        cookie.setExpirationDate(when);
    }
    const QString sameSite = object.value(QStringLiteral("sameSite")).toString();
    if (sameSite == QLatin1String("None"))
        cookie.setSameSitePolicy(QNetworkCookie::SameSite::None);
    else if (sameSite == QLatin1String("Lax"))
        cookie.setSameSitePolicy(QNetworkCookie::SameSite::Lax);
    else if (sameSite == QLatin1String("Strict"))
        cookie.setSameSitePolicy(QNetworkCookie::SameSite::Strict);
    return cookie;
}

// The web session's credentials (the PHP session and the two sign-in cookies) stay in memory.
// Start-up signs in again and empties the jar before any web request, so on disk they would
// never be used, only exposed.
bool isKeptInMemoryOnly(const QNetworkCookie &cookie)
{
    const QByteArray name = cookie.name().toLower();
    return name == "phpsessid" || name == "ckid" || name == "tkli";
}

bool isExpired(const QNetworkCookie &cookie, const QDateTime &now)
{
    return !cookie.isSessionCookie() && cookie.expirationDate() <= now;
}

} // namespace

// Groups the jar's own nested calls (an insert deletes the old cookie first) into one write.
class WebCookieJar::Batch
{
public:
    explicit Batch(WebCookieJar &jar) : m_jar(jar) { ++m_jar.m_batchDepth; }
    ~Batch()
    {
        if (--m_jar.m_batchDepth == 0 && m_jar.m_dirty)
            m_jar.save();
    }

private:
    WebCookieJar &m_jar;
};

WebCookieJar::WebCookieJar(QString filePath) : m_filePath(std::move(filePath))
{
    if (!m_filePath.isEmpty())
        load();
}

QString WebCookieJar::defaultFolder()
{
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (appData.isEmpty())
        return {};
    return appData + QStringLiteral("/.cookies/");
}

std::shared_ptr<WebCookieJar> WebCookieJar::create()
{
    return createIn(defaultFolder());
}

std::shared_ptr<WebCookieJar> WebCookieJar::createIn(const QString &folder)
{
    QString error;
    if (folder.isEmpty()) {
        qInfo().noquote() << "WebCookieJar: no app data folder; cookies are kept in memory for this run";
    } else if (!PrivateFile::ensureFolder(folder, &error)) {
        qInfo().noquote() << QStringLiteral("WebCookieJar: %1; cookies are kept in memory for this run").arg(error);
    } else {
        QString path = folder;
        if (!path.endsWith(QLatin1Char('/')))
            path += QLatin1Char('/');
        return std::shared_ptr<WebCookieJar>(new WebCookieJar(path + kFileName));
    }
    return std::shared_ptr<WebCookieJar>(new WebCookieJar(QString()));
}

QList<QNetworkCookie> WebCookieJar::cookiesFor(const QUrl &url) const
{
    return cookiesForUrl(url);
}

void WebCookieJar::clearAll()
{
    Batch batch(*this);
    setAllCookies({});
    m_dirty = true;
}

void WebCookieJar::insertCookies(const QList<QNetworkCookie> &cookies, const QUrl &url)
{
    setCookiesFromUrl(cookies, url);
}

bool WebCookieJar::setCookiesFromUrl(const QList<QNetworkCookie> &cookieList, const QUrl &url)
{
    Batch batch(*this);
    return QNetworkCookieJar::setCookiesFromUrl(cookieList, url);
}

bool WebCookieJar::insertCookie(const QNetworkCookie &cookie)
{
    Batch batch(*this);
    const bool inserted = QNetworkCookieJar::insertCookie(cookie);
    m_dirty = true; // an expired cookie is not inserted but deletes the one it replaces
    return inserted;
}

bool WebCookieJar::updateCookie(const QNetworkCookie &cookie)
{
    Batch batch(*this);
    const bool updated = QNetworkCookieJar::updateCookie(cookie);
    m_dirty = m_dirty || updated;
    return updated;
}

bool WebCookieJar::deleteCookie(const QNetworkCookie &cookie)
{
    Batch batch(*this);
    const bool deleted = QNetworkCookieJar::deleteCookie(cookie);
    m_dirty = m_dirty || deleted;
    return deleted;
}

QList<QNetworkCookie> WebCookieJar::unexpiredCookies() const
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<QNetworkCookie> kept;
    for (const QNetworkCookie &cookie : allCookies()) {
        if (!isExpired(cookie, now))
            kept.append(cookie);
    }
    return kept;
}

void WebCookieJar::load()
{
    QFile file(m_filePath);
    if (!file.exists())
        return;
    // A jar that cannot be read starts empty: the student signs in again, nothing worse.
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << QStringLiteral("WebCookieJar: cannot read %1: %2; starting empty").arg(m_filePath, file.errorString());
        return;
    }
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    const QJsonValue cookies = document.object().value(QStringLiteral("cookies"));
    if (!document.isObject() || !cookies.isArray()) {
        qWarning().noquote() << QStringLiteral("WebCookieJar: %1 is unusable; starting empty").arg(m_filePath);
        return;
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<QNetworkCookie> loaded;
    for (const QJsonValue &value : cookies.toArray()) {
        if (auto cookie = fromJson(value); cookie && !isExpired(*cookie, now) && !isKeptInMemoryOnly(*cookie))
            loaded.append(*cookie);
    }
    setAllCookies(loaded);
}

void WebCookieJar::save()
{
    m_dirty = false;
    const QList<QNetworkCookie> kept = unexpiredCookies();
    if (kept.size() != allCookies().size())
        setAllCookies(kept);
    if (m_filePath.isEmpty())
        return;
    QJsonArray array;
    for (const QNetworkCookie &cookie : kept) {
        if (!isKeptInMemoryOnly(cookie))
            array.append(toJson(cookie));
    }
    const QJsonObject object{{QStringLiteral("version"), kFormatVersion}, {QStringLiteral("cookies"), array}};
    QString error;
    const QString folder = m_filePath.left(m_filePath.lastIndexOf(QLatin1Char('/')));
    if (!PrivateFile::ensureFolder(folder, &error)
        || !PrivateFile::write(m_filePath, QJsonDocument(object).toJson(QJsonDocument::Compact), &error))
        qWarning().noquote() << QStringLiteral("WebCookieJar: writing %1 failed: %2").arg(m_filePath, error);
}
