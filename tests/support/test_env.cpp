/*
 * Points the process's home and XDG variables at a temporary folder, and offers build-time paths
 * and raw file access to the tests. Create TestHome before the code under test looks up its
 * folders; the variables are not restored afterwards.
 */
#include "test_env.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtTest>

TestHome::TestHome()
{
    const QString root = m_dir.path();
    qputenv("HOME", root.toUtf8());
    qputenv("XDG_DATA_HOME", (root + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + "/config").toUtf8());
    qputenv("XDG_CACHE_HOME", (root + "/cache").toUtf8());
    // Qt's test mode would use its own folders instead of the XDG ones set above.
    QStandardPaths::setTestModeEnabled(false);
}

QString TestHome::appDataPath() const
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString testMediaDir()
{
    return QStringLiteral(ZXR_TEST_MEDIA_DIR);
}

QString fakeServiceProgram()
{
    return QStringLiteral(ZXR_FAKE_SERVICE_BIN);
}

void writeRaw(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // On failure this returns from writeRaw only; the calling test goes on.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

QByteArray readRaw(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
