/*
 * Sorts failures by searching their text for known markers, since many arrive only as a string.
 * userMessageForText turns a text into what the user reads, while the bool functions answer what
 * kind of failure it is. Matching is by substring, mostly on a lower-cased copy, so the order of
 * the checks decides when a text fits several groups.
 */
#include "user_messages.h"

#include "core/app_error.h"
#include "session_kicked_error.h"

#include <QStringList>

namespace {

// Both sides must already be lower case; a marker with a capital would never match.
bool containsAny(const QString &lower, std::initializer_list<const char16_t *> markers)
{
    for (const char16_t *marker : markers) {
        if (lower.contains(QString::fromUtf16(marker)))
            return true;
    }
    return false;
}

bool mentionsMissingPlugin(const QString &lower)
{
    return lower.contains(QString::fromLatin1(kMissingPluginMarker).toLower())
        || lower.contains(QStringLiteral("no implementation found"));
}

// Case-sensitive; also drops the white space after the prefix. Text without the prefix comes back
// unchanged.
QString withoutPrefix(const QString &text, const QString &prefix)
{
    if (!text.startsWith(prefix))
        return text;
    qsizetype i = prefix.size();
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return text.mid(i);
}

} // namespace

QString userMessageForText(const QString &text)
{
    const QString lower = text.toLower();
    // Tested before the plug-in markers, so a text with both gets the permission message.
    if (containsAny(lower, {u"403", u"forbidden", u"permission to access"}))
        return noPermissionMessage();
    if (mentionsMissingPlugin(lower))
        return unsupportedPlayerMessage();
    // The inner call runs first: "Exception: Bad state: x" becomes "x", but in the reverse order
    // only "Bad state:" is removed.
    return withoutPrefix(withoutPrefix(text, QStringLiteral("Exception:")), QStringLiteral("Bad state:"));
}

QString userMessageFor(const std::exception &error)
{
    return userMessageForText(errorText(error));
}

bool isKickedText(const QString &message)
{
    if (message.contains(QStringLiteral("SESSION_KICKED")))
        return true;
    return containsAny(message.toLower(),
                       {u"sessionkicked", u"session_kicked", u"session kicked", u"lén lút", u"phiên khác",
                        u"đăng nhập ở phiên khác", u"đăng nhập trên thiết bị khác", u"login trên thiết bị khác",
                        u"bị login trên thiết bị khác"});
}

bool needsSignInAgainText(const QString &message)
{
    // Needed because kickedMessage() says "login", not "đăng nhập", and matches none of the
    // markers below.
    if (isKickedText(message))
        return true;
    return containsAny(message.toLower(),
                       {u"security", u"/security", u"đăng nhập", u"dang-nhap", u"phpsessid", u"session",
                        u"token-video-one failed", u"hai tài khoản", u"two account", u"403", u"forbidden",
                        u"permission to access", u"không có quyền"});
}

bool isUnsupportedPlayerText(const QString &message)
{
    const QString lower = message.toLower();
    if (mentionsMissingPlugin(lower)
        || containsAny(lower, {u"not available on this platform", u"unsupported"}))
        return true;
    // Both parts are required: "not initialized" alone could come from some other component.
    return lower.contains(QString::fromLatin1(kLibmpvBackendName).toLower())
        && lower.contains(QString::fromLatin1(kNotInitializedMarker));
}

bool isKickedReport(const QString &body, int status)
{
    // Status 409 is enough whatever the body says; with another status the body must contain the
    // exact upper-case marker.
    if (status == 409)
        return true;
    return body.trimmed().contains(QStringLiteral("SESSION_KICKED"));
}
