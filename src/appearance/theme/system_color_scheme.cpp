/*
 * Works out whether the desktop prefers a dark appearance and keeps that one flag current. The
 * constructor hooks up the change notices, then refreshFromPlatform() asks the sources in order
 * and stops at the first that answers. A portal reply or signal goes through applyPortalValue(),
 * which stores the number and runs the same refresh again, so the order of the sources holds
 * whatever triggered it. Every path ends in update(), the one place that changes m_dark and emits
 * darkChanged().
 */
#include "system_color_scheme.h"

#include <QColor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>
#include <QPointer>
#include <QSettings>
#include <QStyleHints>

namespace {
const char *const kPortalService = "org.freedesktop.portal.Desktop";
const char *const kPortalPath = "/org/freedesktop/portal/desktop";
const char *const kPortalInterface = "org.freedesktop.portal.Settings";
const char *const kAppearanceNamespace = "org.freedesktop.appearance";
const char *const kColorSchemeKey = "color-scheme";

// Loops until no D-Bus variant is left, so applyPortalValue() can take the Read reply and the
// signal's value alike.
QVariant unwrapDBusVariant(QVariant value)
{
    // Settings.Read wraps the value in one variant more than the signal does.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

bool paletteLooksDark()
{
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    // Lightness runs from 0 to 1: a #303030 window gives 48/255, about 0.19, and counts as dark;
    // white gives 1.0. Exactly 0.5 is light.
    return window.lightnessF() < 0.5;
}
} // namespace

SystemColorScheme::SystemColorScheme(Source source, QObject *parent) : QObject(parent), m_source(source)
{
    // Without an application object there is no palette or style hint to ask, so dark() keeps its
    // initial false.
    if (m_source == Source::Manual || !qGuiApp)
        return;
    qGuiApp->installEventFilter(this);
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, this,
            &SystemColorScheme::refreshFromPlatform);
#elif defined(Q_OS_LINUX)
    watchPortal();
#endif
    // This first refresh runs inside the constructor, before anyone can connect to darkChanged(),
    // so an owner has to read dark() once itself.
    refreshFromPlatform();
}

void SystemColorScheme::setDark(bool dark)
{
    update(dark);
}

bool SystemColorScheme::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qGuiApp && event->type() == QEvent::ApplicationPaletteChange)
        refreshFromPlatform();
    // The base class returns false, so the palette event still reaches the application.
    return QObject::eventFilter(watched, event);
}

void SystemColorScheme::refreshFromPlatform()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    const auto scheme = QGuiApplication::styleHints()->colorScheme();
    if (scheme != Qt::ColorScheme::Unknown) {
        update(scheme == Qt::ColorScheme::Dark);
        return;
    }
#endif
#if defined(Q_OS_WIN)
    QSettings personalize(
        QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"),
        QSettings::NativeFormat);
    const QVariant light = personalize.value(QStringLiteral("AppsUseLightTheme"));
    // A missing value is invalid and leaves the decision to the sources below; 0 means dark, any
    // other number light.
    if (light.isValid()) {
        update(light.toInt() == 0);
        return;
    }
#endif
    // Only 1 and 2 decide. No preference (0), not known (-1) and numbers above 2 fall through to
    // the palette.
    if (m_portalScheme == 1 || m_portalScheme == 2) {
        update(m_portalScheme == 1);
        return;
    }
    update(paletteLooksDark());
}

void SystemColorScheme::watchPortal()
{
    // Without a session bus address libdbus would autolaunch a bus of its own; don't.
    if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Subscribed before the first read, so a change made while the reply is under way is not
    // missed. SLOT() is matched as text at run time: renaming the slot or changing its parameter
    // types still compiles but ends the notices.
    bus.connect(QString::fromLatin1(kPortalService), QString::fromLatin1(kPortalPath),
                QString::fromLatin1(kPortalInterface), QStringLiteral("SettingChanged"), this,
                SLOT(onPortalSettingChanged(QString, QString, QDBusVariant)));
    QDBusMessage read = QDBusMessage::createMethodCall(QString::fromLatin1(kPortalService),
                                                       QString::fromLatin1(kPortalPath),
                                                       QString::fromLatin1(kPortalInterface), QStringLiteral("Read"));
    read << QString::fromLatin1(kAppearanceNamespace) << QString::fromLatin1(kColorSchemeKey);
    // Asked asynchronously: start-up never waits for the portal.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(read, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        QDBusPendingReply<QDBusVariant> reply = *call;
        // On an error or after the 2000 ms limit m_portalScheme stays as it was, and the earlier
        // answer remains in force.
        if (!reply.isError())
            applyPortalValue(QVariant::fromValue(reply.value()));
    });
}

void SystemColorScheme::onPortalSettingChanged(const QString &nameSpace, const QString &key,
                                               const QDBusVariant &value)
{
    if (nameSpace == QLatin1String(kAppearanceNamespace) && key == QLatin1String(kColorSchemeKey))
        applyPortalValue(QVariant::fromValue(value));
}

void SystemColorScheme::applyPortalValue(const QVariant &value)
{
    bool ok = false;
    const uint scheme = unwrapDBusVariant(value).toUInt(&ok);
    if (!ok)
        return;
    m_portalScheme = int(scheme);
    refreshFromPlatform();
}

void SystemColorScheme::update(bool dark)
{
    if (m_dark == dark)
        return;
    m_dark = dark;
    emit darkChanged(dark);
}
