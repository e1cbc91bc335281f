#include "test_env.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

TestHome::TestHome()
{
    const QString root = m_dir.path();
    qputenv("HOME", root.toUtf8());
    qputenv("XDG_DATA_HOME", (root + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + "/config").toUtf8());
    qputenv("XDG_CACHE_HOME", (root + "/cache").toUtf8());
    QStandardPaths::setTestModeEnabled(false);
}

QString TestHome::appDataPath() const
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}
