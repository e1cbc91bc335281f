#pragma once

#include <QMutex>
#include <QSettings>
#include <QString>

#include <cstddef>
#include <memory>
#include <optional>

// WinSparkle's own settings (its schedule, the time of its last check), kept where WinSparkle
// would keep them and handed to it through its configuration callbacks, from its own threads.
// One setting is never given back: a version the student chose to skip. Every update the feed
// offers is required, and WinSparkle's background check honours a skipped version, so a stored
// skip would keep the update gate away for good.
class WinSparkleSettings
{
public:
    // A QSettings location and format: a registry path with NativeFormat on Windows, else a file.
    WinSparkleSettings(QString location, QSettings::Format format);
    // HKEY_CURRENT_USER\Software\Ostrevan\ZXR Study\WinSparkle, where WinSparkle itself would
    // keep them for this program.
    static std::shared_ptr<WinSparkleSettings> forThisUser();

    // The name WinSparkle keeps a skipped version under.
    static constexpr char kSkippedVersion[] = "SkipThisVersion";

    std::optional<QString> read(const QString &name) const;
    void write(const QString &name, const QString &value);
    void remove(const QString &name);

    // WinSparkle's configuration callbacks; `userData` is the WinSparkleSettings.
    static int readCallback(const char *name, wchar_t *buffer, std::size_t length, void *userData);
    static void writeCallback(const char *name, const wchar_t *value, void *userData);
    static void removeCallback(const char *name, void *userData);

private:
    QString m_location;
    QSettings::Format m_format;
    mutable QMutex m_lock;
};
