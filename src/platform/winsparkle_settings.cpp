/*
 * Serves WinSparkle's configuration callbacks from a QSettings location. The static callbacks take
 * the object from `userData`, turn the C strings into QString and call the matching member, which
 * opens its own QSettings under m_lock. A skipped version is filtered both ways: it reads as
 * absent, and writing one deletes what is stored.
 */
#include "winsparkle_settings.h"

#include <cstring>

namespace {

bool isSkippedVersion(const QString &name)
{
    return name == QLatin1String(WinSparkleSettings::kSkippedVersion);
}

} // namespace

WinSparkleSettings::WinSparkleSettings(QString location, QSettings::Format format)
    : m_location(std::move(location)), m_format(format)
{
}

std::shared_ptr<WinSparkleSettings> WinSparkleSettings::forThisUser()
{
    return std::make_shared<WinSparkleSettings>(
        QStringLiteral("HKEY_CURRENT_USER\\Software\\Ostrevan\\ZXR Study\\WinSparkle"), QSettings::NativeFormat);
}

std::optional<QString> WinSparkleSettings::read(const QString &name) const
{
    if (isSkippedVersion(name))
        return std::nullopt;
    // The lock outlives `settings`, which is declared after it and so destroyed first.
    QMutexLocker lock(&m_lock);
    // One QSettings per call: the callbacks come from WinSparkle's threads.
    const QSettings settings(m_location, m_format);
    const QVariant value = settings.value(name);
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

void WinSparkleSettings::write(const QString &name, const QString &value)
{
    QMutexLocker lock(&m_lock);
    QSettings settings(m_location, m_format);
    // A skip, and one an older build may have stored, is dropped rather than kept.
    if (isSkippedVersion(name))
        settings.remove(name);
    else
        settings.setValue(name, value);
    // Flushed while the lock is still held, so the next callback's new QSettings finds the change
    // in the store.
    settings.sync();
}

void WinSparkleSettings::remove(const QString &name)
{
    QMutexLocker lock(&m_lock);
    QSettings settings(m_location, m_format);
    settings.remove(name);
    settings.sync();
}

int WinSparkleSettings::readCallback(const char *name, wchar_t *buffer, std::size_t length, void *userData)
{
    if (!name || !buffer || !userData)
        return 0;
    const std::optional<QString> value = static_cast<WinSparkleSettings *>(userData)->read(QString::fromUtf8(name));
    if (!value)
        return 0;
    const std::wstring wide = value->toStdWString();
    // `length` counts wchar_t, terminator included: a nine-character value needs a length of 10. A
    // longer value is reported as not found and the buffer stays untouched, never cut short.
    if (wide.size() + 1 > length)
        return 0;
    std::memcpy(buffer, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    return 1;
}

void WinSparkleSettings::writeCallback(const char *name, const wchar_t *value, void *userData)
{
    if (name && value && userData)
        static_cast<WinSparkleSettings *>(userData)->write(QString::fromUtf8(name), QString::fromWCharArray(value));
}

void WinSparkleSettings::removeCallback(const char *name, void *userData)
{
    if (name && userData)
        static_cast<WinSparkleSettings *>(userData)->remove(QString::fromUtf8(name));
}
