/*
 * Names the preference entry of a saved position by hashing its three ids in a fixed order.
 */
#include "playback/player/progress_key.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>

QString ProgressKey::preferenceKey() const
{
    // Separate array elements keep the ids "a", "bc" distinct from "ab", "c".
    const QJsonArray ids{userId.trimmed(), courseId.trimmed(), videoId.trimmed()};
    const QByteArray json = QJsonDocument(ids).toJson(QJsonDocument::Compact);
    const QByteArray digest = QCryptographicHash::hash(json, QCryptographicHash::Sha256).toHex();
    return QStringLiteral("%1.%2").arg(QLatin1String(kPrefix), QString::fromLatin1(digest));
}
