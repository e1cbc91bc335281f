#pragma once

#include "appearance/support_contact/open_chat_settings.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

class QJSEngine;
class QQmlEngine;
class UrlLauncher;

// Opens an option's link in the app registered for it. False when no link can be formed, the
// system refuses it, or the call fails.
bool openContactOption(const OpenChatOption &option, UrlLauncher &launcher);

// The support channels behind the floating "Liên hệ" button: whether the button exists at all,
// the one chooser the app may show at a time, the options with the student's group links, and
// opening the chosen one.
class SupportContactController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool available READ isAvailable CONSTANT)
    Q_PROPERTY(bool chooserOpen READ isChooserOpen NOTIFY chooserOpenChanged)

public:
    SupportContactController(OpenChatSettings settings, std::shared_ptr<UrlLauncher> launcher, QObject *parent = nullptr);
    // QML's singleton is the registry's instance; QML does not own it.
    static SupportContactController *create(QQmlEngine *, QJSEngine *);

    // Enabled in the configuration and with at least one option.
    bool isAvailable() const { return m_settings.enabled && !m_settings.options.isEmpty(); }
    bool isChooserOpen() const { return m_chooserOpen; }

    // Opens the chooser's state with the options for `session` (the signed-in session's map, with
    // its group links). False, and nothing changes, when a chooser is already open or no option is
    // left.
    Q_INVOKABLE bool beginChooser(const QVariantMap &session);
    Q_INVOKABLE void endChooser();
    // The chooser's rows: maps of provider, label and icon, in order.
    Q_INVOKABLE QVariantList rows() const;
    // Opens row `index`; returns "" when the link was handed over, else the notice to show.
    Q_INVOKABLE QString choose(int index);

    // Distance of the button above the bottom inset: more on the player page in narrow windows,
    // so it clears the player's controls.
    Q_INVOKABLE static int buttonBottomMargin(const QString &route, qreal windowWidth);

    const QList<OpenChatOption> &currentOptions() const { return m_current; }

signals:
    void chooserOpenChanged();

private:
    void setChooserOpen(bool open);

    OpenChatSettings m_settings;
    std::shared_ptr<UrlLauncher> m_launcher;
    QList<OpenChatOption> m_current;
    bool m_chooserOpen = false;
};
