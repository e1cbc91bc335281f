#include "secure_store.h"

#include <QCoroSignal>
#include <qt6keychain/keychain.h>

#include <memory>

namespace {

struct JobDeleter {
    void operator()(QKeychain::Job *job) const { job->deleteLater(); }
};
template<class T>
using JobPtr = std::unique_ptr<T, JobDeleter>;

template<class T>
JobPtr<T> makeJob(const QString &serviceName, const QString &key)
{
    JobPtr<T> job(new T(serviceName));
    job->setAutoDelete(false);
    // Never fall back to storing secrets in a plain settings file.
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

// Starts the job and waits for it, at most `limit`; QtKeychain starts jobs from the event loop,
// so connecting after start() cannot miss the signal. A job that did not answer in time is left
// to finish (or not) on its own: deleting it while the platform still holds it would let a late
// answer land in freed memory.
QCoro::Task<> run(JobPtr<QKeychain::Job> &job, const char *operation, const QString &key,
                  std::chrono::milliseconds limit)
{
    job->start();
    const auto finished = co_await qCoro(job.get(), &QKeychain::Job::finished, limit);
    if (!finished) {
        QKeychain::Job *abandoned = job.release();
        QObject::connect(abandoned, &QKeychain::Job::finished, abandoned, &QObject::deleteLater);
        throw SecureStoreTimeout(QStringLiteral("secure store %1 of %2 got no answer within %3 ms")
                                     .arg(QLatin1String(operation), key)
                                     .arg(limit.count()));
    }
}

SecureStoreError failure(const char *operation, const QString &key, const QKeychain::Job &job)
{
    return SecureStoreError(QStringLiteral("secure store %1 of %2 failed (%3): %4")
                                .arg(QLatin1String(operation), key)
                                .arg(int(job.error()))
                                .arg(job.errorString()));
}

} // namespace

QString KeychainSecureStore::defaultServiceName()
{
    return QStringLiteral("ZXR Study");
}

KeychainSecureStore::KeychainSecureStore(QString serviceName, std::chrono::milliseconds answerLimit)
    : m_serviceName(std::move(serviceName)), m_answerLimit(answerLimit)
{
}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key)
{
    auto job = makeJob<QKeychain::ReadPasswordJob>(m_serviceName, key);
    auto *reader = job.get();
    JobPtr<QKeychain::Job> running(job.release());
    co_await run(running, "read", key, m_answerLimit);
    if (reader->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (reader->error() != QKeychain::NoError)
        throw failure("read", key, *reader);
    co_return reader->textData();
}

QCoro::Task<> KeychainSecureStore::write(QString key, QString value)
{
    auto job = makeJob<QKeychain::WritePasswordJob>(m_serviceName, key);
    job->setTextData(value);
    JobPtr<QKeychain::Job> running(job.release());
    co_await run(running, "write", key, m_answerLimit);
    if (running->error() != QKeychain::NoError)
        throw failure("write", key, *running);
}

QCoro::Task<> KeychainSecureStore::remove(QString key)
{
    JobPtr<QKeychain::Job> running(makeJob<QKeychain::DeletePasswordJob>(m_serviceName, key).release());
    co_await run(running, "remove", key, m_answerLimit);
    if (running->error() != QKeychain::NoError && running->error() != QKeychain::EntryNotFound)
        throw failure("remove", key, *running);
}
