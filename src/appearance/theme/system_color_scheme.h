#pragma once

#include <QDBusVariant>
#include <QObject>

// Whether the desktop currently prefers a dark appearance; "automatic" follows it.
// Sources, best first: the toolkit's own colour scheme (Qt 6.5+), the Windows setting
// "AppsUseLightTheme", the XDG desktop portal's org.freedesktop.appearance color-scheme,
// and lastly the lightness of the application palette's window colour.
class SystemColorScheme : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)

public:
    enum class Source { Platform, Manual };

    explicit SystemColorScheme(Source source = Source::Platform, QObject *parent = nullptr);

    bool dark() const { return m_dark; }
    // Manual source only (tests, and platforms where the host reports the setting itself).
    void setDark(bool dark);

signals:
    void darkChanged(bool dark);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void onPortalSettingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value);

private:
    void refreshFromPlatform();
    void watchPortal();
    void applyPortalValue(const QVariant &value);
    void update(bool dark);

    Source m_source;
    bool m_dark = false;
    // Portal answer: 0 no preference, 1 dark, 2 light; -1 not known.
    int m_portalScheme = -1;
};
