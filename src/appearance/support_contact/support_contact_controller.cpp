/*
 * Runs the contact chooser. beginChooser() settles the options for one session, rows() describes
 * them to QML, choose() opens one by its row index and endChooser() closes the chooser. rows() and
 * choose() share m_current, so a row index is meaningful only for the list set by the latest
 * successful beginChooser().
 */
#include "support_contact_controller.h"

#include "contact_link.h"

#include "core/qml_instance.h"
#include "core/service_registry.h"
#include "platform/url_launcher.h"

bool openContactOption(const OpenChatOption &option, UrlLauncher &launcher)
{
    const std::optional<QUrl> link = contactLink(option);
    if (!link)
        return false;
    // An exception counts the same as a refusal, so callers have one kind of failure to handle.
    try {
        return launcher.openExternal(*link);
    } catch (...) {
        return false;
    }
}

SupportContactController::SupportContactController(OpenChatSettings settings, std::shared_ptr<UrlLauncher> launcher, QObject *parent)
    : QObject(parent), m_settings(std::move(settings)), m_launcher(std::move(launcher))
{
}

SupportContactController *SupportContactController::create(QQmlEngine *, QJSEngine *)
{
    return qmlInstance(*ServiceRegistry::instance().get<SupportContactController>());
}

void SupportContactController::setChooserOpen(bool open)
{
    if (m_chooserOpen == open)
        return;
    m_chooserOpen = open;
    emit chooserOpenChanged();
}

bool SupportContactController::beginChooser(const QVariantMap &session)
{
    if (m_chooserOpen || !isAvailable())
        return false;
    // Read from the session now, so a new sign-in takes effect at once.
    const QList<OpenChatOption> options =
        effectiveContactOptions(m_settings.options, session.value(QStringLiteral("messengerGroupUrl")).toString(),
                                session.value(QStringLiteral("zaloGroupUrl")).toString());
    if (options.isEmpty())
        return false;
    // The list is replaced before the signal goes out, so a handler of chooserOpenChanged that
    // calls rows() gets the new options.
    m_current = options;
    setChooserOpen(true);
    return true;
}

void SupportContactController::endChooser()
{
    // m_current is kept, so rows() and choose() still answer after the chooser has closed.
    setChooserOpen(false);
}

QVariantList SupportContactController::rows() const
{
    QVariantList rows;
    for (const OpenChatOption &option : m_current) {
        rows.append(QVariantMap{{QStringLiteral("provider"), openChatProviderName(option.provider)},
                                {QStringLiteral("label"), contactDisplayLabel(option)},
                                {QStringLiteral("icon"), contactIconSource(option.provider)}});
    }
    return rows;
}

QString SupportContactController::choose(int index)
{
    if (index < 0 || index >= m_current.size())
        return {};
    // A copy, so the notice can still name the channel if the list changes while the link is being
    // opened.
    const OpenChatOption option = m_current.at(index);
    if (m_launcher && openContactOption(option, *m_launcher))
        return {};
    return QStringLiteral("Không mở được ") + contactDisplayLabel(option) + QStringLiteral(". Thử lại sau.");
}

int SupportContactController::buttonBottomMargin(const QString &route, qreal windowWidth)
{
    // On the player page a width of 999 gives 116 and a width of 1000 gives 16.
    return route == QLatin1String("/player") && windowWidth < 1000 ? 116 : 16;
}
