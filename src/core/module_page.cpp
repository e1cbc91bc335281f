/*
 * Builds a page's resource path once, for both its QML address and the check that it exists.
 */
#include "module_page.h"

#include <QFile>

namespace {
QString resourcePath(const ModulePage &page)
{
    return QLatin1Char('/') + QString(page.module).replace(QLatin1Char('.'), QLatin1Char('/')) + QLatin1Char('/')
           + page.page + QStringLiteral(".qml");
}
} // namespace

QUrl ModulePage::url() const
{
    return QUrl(QStringLiteral("qrc:") + resourcePath(*this));
}

bool ModulePage::exists() const
{
    // QFile knows resources by the ":" prefix, not by "qrc:".
    return QFile::exists(QLatin1Char(':') + resourcePath(*this));
}
