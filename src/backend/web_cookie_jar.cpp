#include "web_cookie_jar.h"

#include "platform/private_file.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QHostAddress>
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

QString identity(const QNetworkCookie &cookie)
{
    return QString::fromLatin1(cookie.name()) + QChar(0x1f) + cookie.domain() + QChar(0x1f) + cookie.path();
}

// The site a cookie counts against: its IP address, or the last two labels of its domain (browsers
// take the registrable domain; two labels is that for the service's own hosts and never less).
QString siteOf(const QNetworkCookie &cookie)
{
    QString domain = cookie.domain().toLower();
    while (domain.startsWith(QLatin1Char('.')))
        domain.remove(0, 1);
    if (QHostAddress().setAddress(domain))
        return domain;
    const qsizetype last = domain.lastIndexOf(QLatin1Char('.'));
    const qsizetype cut = last > 0 ? domain.lastIndexOf(QLatin1Char('.'), last - 1) : -1;
    return cut < 0 ? domain : domain.mid(cut + 1);
}

// siteOf(cookie) == site, without building the text for every cookie of a full jar.
bool isOfSite(const QNetworkCookie &cookie, const QString &site)
{
    QStringView domain(cookie.domain());
    while (domain.startsWith(QLatin1Char('.')))
        domain = domain.mid(1);
    if (!domain.endsWith(site, Qt::CaseInsensitive))
        return false;
    if (domain.size() == site.size())
        return true;
    return domain.at(domain.size() - site.size() - 1) == QLatin1Char('.') && siteOf(cookie) == site;
}

} // namespace

// Groups the jar's own nested calls (an insert deletes the old cookie first) into one change.
class WebCookieJar::Batch
{
public:
    explicit Batch(WebCookieJar &jar) : m_jar(jar) { ++m_jar.m_batchDepth; }
    ~Batch()
    {
        if (--m_jar.m_batchDepth == 0 && m_jar.m_dirty)
            m_jar.changed();
    }

private:
    WebCookieJar &m_jar;
};

WebCookieJar::WebCookieJar(QString filePath) : m_filePath(std::move(filePath))
{
    // Every answer of the web site may set cookies, and each write of the file waits for the disk
    // on the UI thread: the changes of a short while are written together.
    m_writeTimer.setSingleShot(true);
    m_writeTimer.setInterval(kDefaultWriteDelay);
    connect(&m_writeTimer, &QTimer::timeout, this, &WebCookieJar::flush);
    // The app is not torn down at exit, so the jar may never be destroyed.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &WebCookieJar::flush);
    if (!m_filePath.isEmpty())
        load();
}

WebCookieJar::~WebCookieJar()
{
    flush();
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

// Signing out or in empties the jar: the old web session leaves the disk at once.
void WebCookieJar::clearAll()
{
    {
        Batch batch(*this);
        setAllCookies({});
        m_lastUse.clear();
        m_dirty = true;
    }
    flush();
}

void WebCookieJar::flush()
{
    m_writeTimer.stop();
    if (m_dirty)
        save();
}

void WebCookieJar::changed()
{
    if (m_filePath.isEmpty())
        save(); // only drops expired cookies
    else if (!m_writeTimer.isActive())
        m_writeTimer.start();
}

void WebCookieJar::touch(const QNetworkCookie &cookie) const
{
    m_lastUse.insert(identity(cookie), ++m_useClock);
}

QList<QNetworkCookie> WebCookieJar::cookiesForUrl(const QUrl &url) const
{
    const QList<QNetworkCookie> cookies = QNetworkCookieJar::cookiesForUrl(url);
    for (const QNetworkCookie &cookie : cookies)
        touch(cookie);
    return cookies;
}

bool WebCookieJar::validateCookie(const QNetworkCookie &cookie, const QUrl &url) const
{
    if (cookie.name().size() + cookie.value().size() > kMaxCookieBytes)
        return false;
    return QNetworkCookieJar::validateCookie(cookie, url);
}

// Expired cookies go first, then the least recently used of the site (or of all) that is over
// its limit.
void WebCookieJar::keepWithinLimits(const QNetworkCookie &added)
{
    QList<QNetworkCookie> cookies = allCookies();
    const QString site = siteOf(added);
    auto siteCount = [&] {
        return std::count_if(cookies.cbegin(), cookies.cend(), [&](const QNetworkCookie &c) { return isOfSite(c, site); });
    };
    if (cookies.size() <= kMaxCookies && siteCount() <= kMaxCookiesPerDomain)
        return;
    QList<QNetworkCookie> dropped;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    cookies.removeIf([&](const QNetworkCookie &c) {
        const bool expired = isExpired(c, now);
        if (expired)
            dropped.append(c);
        return expired;
    });
    auto dropLeastRecent = [&](auto counts) {
        qsizetype oldest = -1;
        quint64 oldestUse = 0;
        for (qsizetype i = 0; i < cookies.size(); ++i) {
            if (!counts(cookies.at(i)))
                continue;
            const quint64 use = m_lastUse.value(identity(cookies.at(i)), 0);
            if (oldest < 0 || use < oldestUse) {
                oldest = i;
                oldestUse = use;
            }
        }
        dropped.append(cookies.takeAt(oldest));
    };
    while (siteCount() > kMaxCookiesPerDomain)
        dropLeastRecent([&](const QNetworkCookie &c) { return isOfSite(c, site); });
    while (cookies.size() > kMaxCookies)
        dropLeastRecent([](const QNetworkCookie &) { return true; });
    setAllCookies(cookies);
    for (const QNetworkCookie &cookie : std::as_const(dropped)) {
        m_lastUse.remove(identity(cookie));
        if (!isKeptInMemoryOnly(cookie))
            m_dirty = true;
    }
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
    // An expired cookie is not inserted, but deletes the one it replaces (deleteCookie notes that).
    const bool inserted = QNetworkCookieJar::insertCookie(cookie);
    if (inserted) {
        touch(cookie);
        // The web session's own cookies are not in the file: setting them changes nothing there.
        m_dirty = m_dirty || !isKeptInMemoryOnly(cookie);
        keepWithinLimits(cookie);
    }
    return inserted;
}

bool WebCookieJar::updateCookie(const QNetworkCookie &cookie)
{
    Batch batch(*this); // a delete and an insert, each noting its own change
    return QNetworkCookieJar::updateCookie(cookie);
}

bool WebCookieJar::deleteCookie(const QNetworkCookie &cookie)
{
    Batch batch(*this);
    const bool deleted = QNetworkCookieJar::deleteCookie(cookie);
    if (deleted) {
        m_lastUse.remove(identity(cookie));
        m_dirty = m_dirty || !isKeptInMemoryOnly(cookie);
    }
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
    // The file lists the cookies from the least to the most recently used.
    setAllCookies({});
    for (const QNetworkCookie &cookie : std::as_const(loaded)) {
        if (cookie.name().size() + cookie.value().size() <= kMaxCookieBytes)
            insertCookie(cookie);
    }
    m_writeTimer.stop();
    m_dirty = false;
}

void WebCookieJar::save()
{
    m_dirty = false;
    const QList<QNetworkCookie> kept = unexpiredCookies();
    if (kept.size() != allCookies().size()) {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (const QNetworkCookie &cookie : allCookies()) {
            if (isExpired(cookie, now))
                m_lastUse.remove(identity(cookie));
        }
        setAllCookies(kept);
    }
    if (m_filePath.isEmpty())
        return;
    // Least recently used first, so that the next run evicts in the same order.
    QList<QNetworkCookie> byUse = kept;
    std::stable_sort(byUse.begin(), byUse.end(), [this](const QNetworkCookie &a, const QNetworkCookie &b) {
        return m_lastUse.value(identity(a), 0) < m_lastUse.value(identity(b), 0);
    });
    QJsonArray array;
    for (const QNetworkCookie &cookie : std::as_const(byUse)) {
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
