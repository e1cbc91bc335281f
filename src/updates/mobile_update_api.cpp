/*
 * Asks the backend for the update manifest of one platform, describing the installed app in the
 * query.
 */
#include "mobile_update_api.h"

#include "backend/api_client.h"

#include <QUrlQuery>

MobileUpdateApi::MobileUpdateApi(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<HttpAnswer> MobileUpdateApi::fetchManifest(QString platform, qint64 installedBuild, QString installedVersion)
{
    QUrlQuery query;
    if (installedBuild >= 1)
        query.addQueryItem(QStringLiteral("build"), QString::number(installedBuild));
    // Encoded by hand because QUrlQuery leaves a plus sign as it is, and servers often read that
    // as a space: "2.3.1+45" is sent as "2.3.1%2B45".
    if (!installedVersion.isEmpty())
        query.addQueryItem(QStringLiteral("version"), QString::fromUtf8(QUrl::toPercentEncoding(installedVersion)));
    std::shared_ptr<ApiClient> client = m_client;
    HttpAnswer answer = co_await client->getAnswer(QStringLiteral("/mobile/updates/") + ApiClient::encodePathSegment(platform),
                                                   std::move(query));
    co_return answer;
}
