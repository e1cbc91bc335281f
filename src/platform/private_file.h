#pragma once

#include <QByteArray>
#include <QString>

// Files only the student's own account may read: folders 0700, files 0600, every write atomic
// (a temporary file renamed over the old one), so a crash never leaves half a file behind.
namespace PrivateFile {

// Creates `folder` with its parents and restricts it to the owner.
bool ensureFolder(const QString &folder, QString *error = nullptr);
// Writes `data` to `path` atomically with owner-only permissions; the folder must exist.
bool write(const QString &path, const QByteArray &data, QString *error = nullptr);
// Moves an unusable file out of the way ("<path>.corrupt", replacing an older one).
bool moveAside(const QString &path, QString *movedTo = nullptr);

} // namespace PrivateFile
