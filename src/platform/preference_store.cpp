/*
 * Keeps preferences as a map of typed variants that mirrors one JSON file. Loading turns each JSON
 * value into one of four variant types, and the getters answer only when the stored type is the
 * one asked for. Setters and remove() build a changed copy of the map and hand it to commit(),
 * which writes the whole copy and only then swaps it in. fromJson, toJson, the getters and the
 * setters must agree on the same four types, so a new type has to be added to all of them.
 */
#include "preference_store.h"

#include "core/app_error.h"
#include "core/shared_load.h"
#include "private_file.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <cmath>

namespace {

// A stored JSON value in its typed form; nothing for values of no known type.
std::optional<QVariant> fromJson(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return QVariant(value.toString());
    case QJsonValue::Bool:
        return QVariant(value.toBool());
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // Only whole numbers are known: 3.0 is kept as 3, 2.5 is dropped.
        if (!std::isfinite(d) || std::trunc(d) != d)
            return std::nullopt;
        // Read from the JSON value again, not from the double, which cannot hold every integer
        // above 2^53 exactly.
        return QVariant(value.toInteger());
    }
    case QJsonValue::Array: {
        QStringList list;
        for (const QJsonValue &element : value.toArray()) {
            // One element of another type rejects the whole list: ["a", 1] gives nothing, not
            // ["a"].
            if (!element.isString())
                return std::nullopt;
            list.append(element.toString());
        }
        return QVariant(list);
    }
    default:
        return std::nullopt;
    }
}

// The inverse of fromJson. The cases match the variant types that fromJson and the setters
// produce; a variant of another type would be written as null and dropped at the next load.
QJsonValue toJson(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::QStringList:
        return QJsonArray::fromStringList(value.toStringList());
    default:
        return QJsonValue();
    }
}

// Compares the stored type exactly instead of letting QVariant convert, so a flag read as a string
// gives nothing rather than "true".
template<class T>
std::optional<T> typed(const QHash<QString, QVariant> &values, const QString &key, QMetaType::Type type)
{
    const auto it = values.constFind(key);
    if (it == values.constEnd() || it->typeId() != type)
        return std::nullopt;
    return it->value<T>();
}

} // namespace

PreferenceStore::PreferenceStore(QString path, QHash<QString, QVariant> values)
    : m_path(std::move(path)), m_values(std::move(values))
{
}

QString PreferenceStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/preferences.json");
}

QCoro::Task<std::shared_ptr<PreferenceStore>> PreferenceStore::loadDefault()
{
    // The static lives as long as the process, so users of the default store work on one shared
    // object and see each other's writes.
    static SharedLoad<std::shared_ptr<PreferenceStore>> shared([] { return load(defaultPath()); });
    co_return co_await shared.get();
}

// Nothing is awaited in here, so the file is read on the calling thread; being a coroutine only
// means that errors arrive through the task.
QCoro::Task<std::shared_ptr<PreferenceStore>> PreferenceStore::load(QString path)
{
    QFile file(path);
    if (!file.exists())
        co_return std::make_shared<PreferenceStore>(path);
    // An unreadable file is not taken for an empty one: starting empty would let the next write
    // replace preferences that may still be intact.
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("PreferenceStore: cannot read %1: %2").arg(path, file.errorString()));
    const QByteArray data = file.readAll();
    // readAll() returns what it got even after a read error. Without this check a partly read file
    // would look damaged and be moved aside.
    if (file.error() != QFileDevice::NoError)
        throw AppError(QStringLiteral("PreferenceStore: cannot read %1: %2").arg(path, file.errorString()));
    // Closed before the file may be moved aside, since Windows does not normally rename an open
    // file.
    file.close();
    // An empty file is what an interrupted first write can leave: nothing was stored yet.
    if (data.trimmed().isEmpty())
        co_return std::make_shared<PreferenceStore>(path);

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    // Valid JSON with another root, such as an array, is unusable too, because there are no keys
    // to read.
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        const QString reason = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                           : QStringLiteral("not a JSON object");
        QString movedTo;
        if (PrivateFile::moveAside(path, &movedTo))
            qWarning().noquote() << QStringLiteral("PreferenceStore: %1 is unusable (%2); moved it to %3 and started empty")
                                        .arg(path, reason, movedTo);
        else
            qWarning().noquote() << QStringLiteral("PreferenceStore: %1 is unusable (%2); started empty, the next write replaces it")
                                        .arg(path, reason);
        co_return std::make_shared<PreferenceStore>(path);
    }

    QHash<QString, QVariant> values;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // A value of no known type is skipped and the other keys still load. The next successful
        // write saves only what is in memory, so the skipped key then leaves the file as well.
        if (auto value = fromJson(it.value()))
            values.insert(it.key(), *value);
    }
    co_return std::make_shared<PreferenceStore>(path, std::move(values));
}

std::optional<QString> PreferenceStore::getString(const QString &key) const
{
    return typed<QString>(m_values, key, QMetaType::QString);
}

std::optional<bool> PreferenceStore::getBool(const QString &key) const
{
    return typed<bool>(m_values, key, QMetaType::Bool);
}

std::optional<qint64> PreferenceStore::getInt(const QString &key) const
{
    return typed<qint64>(m_values, key, QMetaType::LongLong);
}

std::optional<QStringList> PreferenceStore::getStringList(const QString &key) const
{
    return typed<QStringList>(m_values, key, QMetaType::QStringList);
}

bool PreferenceStore::contains(const QString &key) const
{
    // Looks at the key alone: this can be true while a getter for another type returns nothing.
    return m_values.contains(key);
}

QStringList PreferenceStore::keys() const
{
    return m_values.keys();
}

bool PreferenceStore::setString(const QString &key, const QString &value)
{
    return set(key, QVariant(value));
}

bool PreferenceStore::setBool(const QString &key, bool value)
{
    return set(key, QVariant(value));
}

bool PreferenceStore::setInt(const QString &key, qint64 value)
{
    // A qint64 makes a LongLong variant, the type that getInt and toJson look for; a plain int
    // would match neither.
    return set(key, QVariant(value));
}

bool PreferenceStore::setStringList(const QString &key, const QStringList &value)
{
    return set(key, QVariant(value));
}

bool PreferenceStore::remove(const QString &key)
{
    // An absent key already meets the request, so this reports success without touching the file.
    if (!m_values.contains(key))
        return true;
    // The change is made on a copy, so m_values stays as it was if the write fails. QHash shares
    // its data until the copy is modified.
    QHash<QString, QVariant> next = m_values;
    next.remove(key);
    return commit(std::move(next));
}

bool PreferenceStore::set(const QString &key, QVariant value)
{
    QHash<QString, QVariant> next = m_values;
    next.insert(key, std::move(value));
    return commit(std::move(next));
}

bool PreferenceStore::commit(QHash<QString, QVariant> next)
{
    // Memory follows the file only once the file holds the new values: a failed write leaves
    // both as they were, so a later write of another key cannot store the value that failed.
    if (!write(next))
        return false;
    m_values = std::move(next);
    return true;
}

// Writes the values it is given, not m_values, so that commit() can try a new map before adopting
// it.
bool PreferenceStore::write(const QHash<QString, QVariant> &values) const
{
    QJsonObject object;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        object.insert(it.key(), toJson(it.value()));
    QString error;
    // The folder comes first because PrivateFile::write needs it to exist. If that fails, the file
    // write is not tried and the error text tells about the folder.
    if (!PrivateFile::ensureFolder(QFileInfo(m_path).absolutePath(), &error)
        || !PrivateFile::write(m_path, QJsonDocument(object).toJson(QJsonDocument::Indented), &error)) {
        qWarning().noquote() << QStringLiteral("PreferenceStore: writing %1 failed: %2").arg(m_path, error);
        return false;
    }
    return true;
}
