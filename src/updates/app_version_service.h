#pragma once

#include "platform/package_info.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QString>

#include <optional>

// The installed version as text for the version footer: "2.3.1+45", "2.3.1" without a build
// number, "—" without a version. Computed once; a failed read is not kept, so the next call tries
// again.
class QJSEngine;
class QQmlEngine;
class AppVersionService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Not default-constructible on purpose: QML then takes the registry's instance from create().
    explicit AppVersionService(PackageInfoReader reader, QObject *parent = nullptr);
    static AppVersionService *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE QString versionText();
    // The footer line for a version text (see versionFooterText).
    Q_INVOKABLE static QString footerText(const QString &versionText);

private:
    PackageInfoReader m_reader;
    std::optional<QString> m_versionText;
};

// "Ostrevan", then " - version " and the version text when there is one.
QString versionFooterText(const QString &versionText);
