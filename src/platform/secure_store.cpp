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

// Starts the job and waits for it; QtKeychain starts jobs from the event loop, so connecting
// after start() cannot miss the signal.
QCoro::Task<> run(QKeychain::Job *job)
{
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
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

KeychainSecureStore::KeychainSecureStore(QString serviceName) : m_serviceName(std::move(serviceName)) {}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key)
{
    auto job = makeJob<QKeychain::ReadPasswordJob>(m_serviceName, key);
    co_await run(job.get());
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError)
        throw failure("read", key, *job);
    co_return job->textData();
}

QCoro::Task<> KeychainSecureStore::write(QString key, QString value)
{
    auto job = makeJob<QKeychain::WritePasswordJob>(m_serviceName, key);
    job->setTextData(value);
    co_await run(job.get());
    if (job->error() != QKeychain::NoError)
        throw failure("write", key, *job);
}

QCoro::Task<> KeychainSecureStore::remove(QString key)
{
    auto job = makeJob<QKeychain::DeletePasswordJob>(m_serviceName, key);
    co_await run(job.get());
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        throw failure("remove", key, *job);
}
