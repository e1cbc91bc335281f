#pragma once

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

// The key-value preference store: one JSON file of typed values (text, flag, integer, list of
// texts) in the app data folder, read once into memory; reads are served from memory and every
// write rewrites the file atomically with owner-only permissions, then updates memory. A write
// that fails changes nothing.
class PreferenceStore
{
public:
    // Reads the file at `path` (missing file: empty store). Fails with AppError when the file
    // exists but cannot be read. A file that is not a JSON object is moved aside to
    // "<path>.corrupt" and the store starts empty, so a damaged file never locks the student out.
    static QCoro::Task<std::shared_ptr<PreferenceStore>> load(QString path);
    // The default file inside the app data folder.
    static QString defaultPath();
    // The store at defaultPath(), loaded once per process: concurrent requests share one load,
    // and a failed load is retried by the next request.
    static QCoro::Task<std::shared_ptr<PreferenceStore>> loadDefault();

    std::optional<QString> getString(const QString &key) const;
    std::optional<bool> getBool(const QString &key) const;
    std::optional<qint64> getInt(const QString &key) const;
    std::optional<QStringList> getStringList(const QString &key) const;
    bool contains(const QString &key) const;
    QStringList keys() const;

    // Each returns whether the value reached the file.
    bool setString(const QString &key, const QString &value);
    bool setBool(const QString &key, bool value);
    bool setInt(const QString &key, qint64 value);
    bool setStringList(const QString &key, const QStringList &value);
    bool remove(const QString &key);

    explicit PreferenceStore(QString path, QHash<QString, QVariant> values = {});

private:
    bool set(const QString &key, QVariant value);
    bool commit(QHash<QString, QVariant> next);
    bool write(const QHash<QString, QVariant> &values) const;

    QString m_path;
    QHash<QString, QVariant> m_values;
};
