/*
 * Implements the lookups and the life cycle of the fake service's memory. FakeData's methods take
 * no lock themselves: they run inside FakeState::withData(), and the pointers and references they
 * return point into its containers, so they must not be kept after the lock is released. Web
 * sessions and accounts are tied by sequence numbers, which is how a takeover is told. configure()
 * and reset() both end in loadCatalogue(), which fills a blank FakeData.
 */
#include "fake_state.h"

#include <QJsonDocument>
#include <QRandomGenerator>

#include <cstdio>

const FakeVideo *FakeCourse::findVideo(const QString &videoId) const
{
    for (const FakeChapter &chapter : chapters)
        for (const FakeLesson &lesson : chapter.lessons)
            for (const FakeVideo &video : lesson.videos)
                if (video.id == videoId)
                    return &video;
    return nullptr;
}

FakeAccount *FakeData::accountById(const QString &idUser)
{
    auto it = accounts.find(idUser.trimmed());
    return it == accounts.end() ? nullptr : &it.value();
}

FakeAccount *FakeData::accountByLogin(const QString &userNameOrEmail)
{
    const QString wanted = userNameOrEmail.trimmed().toLower();
    for (FakeAccount &account : accounts) {
        if (account.userName.toLower() == wanted || account.email.toLower() == wanted)
            return &account;
    }
    return nullptr;
}

FakeCourse *FakeData::course(const QString &courseId)
{
    for (FakeCourse &c : courses)
        if (c.id == courseId)
            return &c;
    return nullptr;
}

const FakeWebSession *FakeData::signedInSession(const QString &sid) const
{
    // An anonymous visitor has a stored session with an empty idUser, so finding the sid is not
    // enough to count as signed in.
    if (sid.isEmpty())
        return nullptr;
    auto it = webSessions.constFind(sid);
    if (it == webSessions.constEnd() || it->idUser.isEmpty())
        return nullptr;
    return &it.value();
}

bool FakeData::isTakenOver(const FakeWebSession &session) const
{
    auto it = accounts.constFind(session.idUser);
    // With kickedBefore at 5, session 4 is taken over and session 5 is not. The default 0 takes
    // over no session.
    return it != accounts.constEnd() && session.seq < it->kickedBefore;
}

FakeWebSession &FakeData::newWebSession(const QString &idUser)
{
    FakeWebSession session;
    // PHP session ids: 26 lower-case alphanumerics.
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int i = 0; i < 26; ++i)
        session.sid.append(QLatin1Char(alphabet[QRandomGenerator::global()->bounded(36)]));
    session.idUser = idUser;
    session.seq = nextSeq++;
    return webSessions[session.sid] = session;
}

void FakeData::recordEvent(const QString &type, QJsonObject fields)
{
    fields.insert(QStringLiteral("type"), type);
    fields.insert(QStringLiteral("at"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    events.append(fields);
    QJsonObject copy = fields;
    std::fprintf(stderr, "zxr-fake-service: %s\n", qPrintable(type + QLatin1Char(' ') + QString::fromUtf8(QJsonDocument(copy).toJson(QJsonDocument::Compact))));
}

FakeState::FakeState()
{
    reset();
}

void FakeState::configure(const QString &mediaDir, bool demo)
{
    {
        std::lock_guard lock(m_mutex);
        m_data.mediaDir = mediaDir;
        m_data.demo = demo;
    }
    // Called after the block has released the mutex: reset() locks it again, and std::mutex cannot
    // be locked twice by one thread.
    reset();
}

void FakeState::reset()
{
    std::lock_guard lock(m_mutex);
    // Saved before the assignment below wipes them. cdnMode is not saved, so it falls back to
    // empty while cdnOrigin survives.
    const QString mediaDir = m_data.mediaDir;
    const bool demo = m_data.demo;
    const QString cdnOrigin = m_data.cdnOrigin;
    m_data = FakeData{};
    m_data.mediaDir = mediaDir;
    m_data.demo = demo;
    m_data.cdnOrigin = cdnOrigin;
    loadCatalogue(m_data);
}

QString FakeState::randomHex(int bytes)
{
    // Each byte becomes two digits: 16 bytes give a 32-digit text.
    QByteArray raw(bytes, Qt::Uninitialized);
    for (char &c : raw)
        c = char(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(raw.toHex());
}

QString FakeState::newResetCode()
{
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString code;
    // The -1 leaves out the array's closing zero byte, so the index runs from 0 to 31.
    for (int i = 0; i < 6; ++i)
        code.append(QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof(alphabet) - 1))]));
    return code;
}
