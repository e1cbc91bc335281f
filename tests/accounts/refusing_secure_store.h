#pragma once

#include "platform/secure_store.h"

// A secure store whose platform refuses every access, as when no keyring is running.
class RefusingSecureStore : public SecureStore
{
public:
    int calls = 0;

    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        ++calls;
        throw SecureStoreError(QStringLiteral("keyring refused read of ") + key);
        co_return std::nullopt;
    }
    QCoro::Task<> write(QString key, QString) override
    {
        ++calls;
        throw SecureStoreError(QStringLiteral("keyring refused write of ") + key);
        co_return;
    }
    QCoro::Task<> remove(QString key) override
    {
        ++calls;
        throw SecureStoreError(QStringLiteral("keyring refused remove of ") + key);
        co_return;
    }
};
