#include "private_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace PrivateFile {

namespace {
constexpr QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerFolder = kOwnerFile | QFileDevice::ExeOwner;

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}
} // namespace

bool ensureFolder(const QString &folder, QString *error)
{
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir()) {
        setError(error, QStringLiteral("%1 exists and is not a folder").arg(folder));
        return false;
    }
    // Every folder created here is the owner's alone, not only the last one: the cookie jar's
    // ".cookies" is often created before the app data folder that holds the preference file.
    QStringList created;
    for (QString path = QDir::cleanPath(QDir(folder).absolutePath()); !QFileInfo::exists(path);
         path = QFileInfo(path).absolutePath()) {
        created.prepend(path);
        if (QFileInfo(path).absolutePath() == path)
            break;
    }
    if (!QDir().mkpath(folder)) {
        setError(error, QStringLiteral("cannot create %1").arg(folder));
        return false;
    }
    created.removeAll(QDir::cleanPath(QDir(folder).absolutePath()));
    created.append(QDir::cleanPath(QDir(folder).absolutePath()));
    for (const QString &path : created) {
        if (QFileInfo(path).permissions() != kOwnerFolder && !QFile::setPermissions(path, kOwnerFolder)) {
            setError(error, QStringLiteral("cannot restrict %1 to its owner").arg(path));
            return false;
        }
    }
    return true;
}

bool write(const QString &path, const QByteArray &data, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, file.errorString());
        return false;
    }
    // Restrict the temporary file before anything is in it; the rename keeps its mode.
    if (!file.setPermissions(kOwnerFile)) {
        setError(error, QStringLiteral("cannot restrict %1 to its owner").arg(path));
        file.cancelWriting();
        return false;
    }
    if (file.write(data) != data.size() || !file.commit()) {
        setError(error, file.errorString());
        return false;
    }
    return true;
}

bool moveAside(const QString &path, QString *movedTo)
{
    const QString target = path + QStringLiteral(".corrupt");
    QFile::remove(target);
    const bool moved = QFile::rename(path, target);
    if (moved && movedTo)
        *movedTo = target;
    return moved;
}

} // namespace PrivateFile
