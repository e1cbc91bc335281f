/*
 * Reads the package information on the first request, joins version and build into one text and
 * keeps it for later calls. The registry owns the instance that QML receives, and the footer line
 * is built separately from whatever version text is passed in.
 */
#include "app_version_service.h"

#include "updates_log.h"

#include "core/app_error.h"
#include "core/qml_instance.h"
#include "core/service_registry.h"

AppVersionService::AppVersionService(PackageInfoReader reader, QObject *parent) : QObject(parent), m_reader(std::move(reader)) {}

AppVersionService *AppVersionService::create(QQmlEngine *, QJSEngine *)
{
    return qmlInstance(*ServiceRegistry::instance().get<AppVersionService>());
}

QString AppVersionService::versionText()
{
    if (m_versionText)
        return *m_versionText;
    try {
        const PackageInfo info = m_reader();
        const QString version = info.version.trimmed();
        const QString build = info.buildNumber.trimmed();
        // A successful read with a blank version is stored as the dash, unlike the dash returned
        // from the catch block, which leaves m_versionText unset.
        if (version.isEmpty())
            m_versionText = QStringLiteral("—");
        else
            m_versionText = build.isEmpty() ? version : version + QLatin1Char('+') + build;
        return *m_versionText;
    } catch (...) {
        qCWarning(lcUpdates).noquote() << QStringLiteral("AppVersionService: ") + currentExceptionText(std::current_exception());
        return QStringLiteral("—");
    }
}

QString versionFooterText(const QString &versionText)
{
    // Only an empty text drops the version part; the dash is not empty and is shown.
    if (versionText.isEmpty())
        return QStringLiteral("Ostrevan");
    return QStringLiteral("Ostrevan - version ") + versionText;
}

QString AppVersionService::footerText(const QString &versionText)
{
    return versionFooterText(versionText);
}
