#pragma once

#include "platform/secure_store.h"

#include <QHash>
#include <QSet>

// A secure store in memory whose platform can be made to give no answer for chosen keys, as a
// keyring stuck on one request does: those accesses fail with the time-out, the others work.
class MemorySecureStore : public SecureStore
{
public:
    QHash<QString, QString> values;
    QSet<QString> unanswered;

    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        failIfUnanswered(QStringLiteral("read"), key);
        co_return values.contains(key) ? std::optional<QString>(values.value(key)) : std::nullopt;
    }
    QCoro::Task<> write(QString key, QString value) override
    {
        failIfUnanswered(QStringLiteral("write"), key);
        values.insert(key, value);
        co_return;
    }
    QCoro::Task<> remove(QString key) override
    {
        failIfUnanswered(QStringLiteral("remove"), key);
        values.remove(key);
        co_return;
    }

private:
    void failIfUnanswered(const QString &operation, const QString &key) const
    {
        if (unanswered.contains(key))
            throw SecureStoreTimeout(QStringLiteral("secure store %1 of %2 got no answer").arg(operation, key));
    }
};
