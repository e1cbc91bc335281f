#pragma once

#include "backend/http_exchange.h"

#include <QString>

#include <QCoroTask>

#include <memory>

class ApiClient;

// The mobile update manifest: GET /mobile/updates/<platform>, with the installed build (when at
// least 1) and version (when not empty) as query parameters. Every status below 500 is an answer.
class MobileUpdateApi
{
public:
    explicit MobileUpdateApi(std::shared_ptr<ApiClient> client);

    QCoro::Task<HttpAnswer> fetchManifest(QString platform, qint64 installedBuild, QString installedVersion);

private:
    std::shared_ptr<ApiClient> m_client;
};
