/*
 * Reads the web player's answers with string checks and regular expressions, making no request and
 * keeping no result between calls. The token answer becomes a play token or a failure message, and
 * the player page is classified as refused or not. The stream token and the playlist name are then
 * searched for in the same HTML, and playlistUrl joins the two into an address. tkxSignature needs
 * the play token as an input, so it can only be computed once that answer has been read.
 */
#include "playback/stream/stream_page_rules.h"

#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QStringList>

namespace {

const QString kTokenForbidden =
    QStringLiteral("Không có quyền lấy token phát (403 Forbidden). Phiên web hết hạn — đăng nhập lại.");
const QString kTokenNotLoggedIn = QStringLiteral("token-video-one failed (not logged into web session).");
// The service's tokens are 40 hexadecimal digits; room to spare for a longer form.
constexpr qsizetype kMaxPlayTokenLength = 256;
const QString kKickedElsewhereMessage =
    QStringLiteral("Tài khoản đã đăng nhập trên thiết bị khác. Đăng nhập lại trên máy này để tiếp tục xem.");
const QString kKickedDefaultMessage =
    QStringLiteral("Tài khoản của bạn đã bị login trên thiết bị khác. Vui lòng kiểm tra lại");

// First match of the pattern, scanning from the start, whose group 1 is non-empty.
std::optional<QString> firstGroup(const QRegularExpression &pattern, const QString &text)
{
    auto it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        const QString group = match.captured(1);
        if (!group.isEmpty())
            return group;
    }
    return std::nullopt;
}

} // namespace

// The status is tested before the body is judged, so a 403 gives the forbidden message even when
// its body looks like a token.
PlayTokenOutcome readPlayTokenAnswer(int status, const QString &body)
{
    QString text = body.trimmed();
    if (status == 403)
        return {std::nullopt, kTokenForbidden};
    // Only a bare 0 matches here. A quoted "0" loses its quotes below and then fails the length
    // check, which gives the same message.
    if (status == 302 || text == QLatin1String("0"))
        return {std::nullopt, kTokenNotLoggedIn};
    // Two characters are required so that a lone quote is not taken for both the opening and the
    // closing one. For example, "abcd1234" in quotes is 10 characters long and leaves 8, just
    // enough for the length check.
    if (text.size() >= 2) {
        const QChar first = text.front();
        if ((first == u'"' || first == u'\'') && text.back() == first)
            text = text.mid(1, text.size() - 2).trimmed();
    }
    // The token goes into the player page's address: a page of text in its place (a huge or
    // garbled answer) is no token, and must not become a request line of that size.
    if (text.contains(u'<') || text.contains(u' ') || text.size() < 8 || text.size() > kMaxPlayTokenLength)
        return {std::nullopt, kTokenNotLoggedIn};
    return {text, {}};
}

// The order of the checks decides the kind when a page matches several: a 403 whose text also
// speaks of another device is reported as webSession, not sessionKicked. An absent result means
// that none of the known refusals was recognised.
std::optional<PlayerPageRefusal> checkPlayerPage(int status, const QString &page)
{
    using Kind = PlayerPageRefusal::Kind;
    // Only the two English phrases are matched without regard to case; the checks further down use
    // the page as it came.
    const QString lower = page.toLower();
    if (status == 403 || lower.contains(QLatin1String("permission to access"))
        || lower.contains(QLatin1String("403 forbidden")))
        return PlayerPageRefusal{Kind::webSession,
                                 QStringLiteral("Không có quyền mở trang phát video (403). Token/phiên có thể đã hết "
                                                "hạn — thử lại hoặc đăng nhập lại.")};
    // Needed twice: it picks the message when the first kicked phrase is present, and is enough by
    // itself to report a kicked session when that phrase is not.
    const bool elsewhere = page.contains(QStringLiteral("đăng nhập trên thiết bị khác"));
    if (page.contains(QStringLiteral("lén lút dùng tài khoản")))
        return PlayerPageRefusal{Kind::sessionKicked, elsewhere ? kKickedElsewhereMessage : kKickedDefaultMessage};
    if (elsewhere)
        return PlayerPageRefusal{Kind::sessionKicked, kKickedElsewhereMessage};
    if (page.contains(QStringLiteral("mobile đang được phát triển")))
        return PlayerPageRefusal{Kind::webSession,
                                 QStringLiteral("Máy chủ chặn phát trên luồng mobile (Mobile Mode website). Cần device "
                                                "binding native hoặc xem trên PC / tài khoản được cấp Mobile Mode.")};
    // The size limit keeps a full page that merely links to /security from being taken for the
    // redirect: 499 characters still count, 500 do not.
    if (page.contains(QLatin1String("/security")) && page.size() < 500)
        return PlayerPageRefusal{Kind::webSession, QStringLiteral("Play page redirected to security")};
    return std::nullopt;
}

std::optional<QString> extractTokenTwo(const QString &page)
{
    // Ordered from strictest to loosest. A looser pattern is tried only after the stricter ones
    // found nothing in the whole page, so a complete playlist address near the end wins over a
    // shorter path near the top.
    static const QRegularExpression patterns[] = {
        QRegularExpression(QStringLiteral(R"(/khoa-hoc/stream/([a-fA-F0-9]{32})/[^"\s>]+\.m3u8)")),
        QRegularExpression(QStringLiteral(R"(/khoa-hoc/stream/([a-fA-F0-9]{32})/)")),
        QRegularExpression(QStringLiteral(R"(stream/([a-fA-F0-9]{32})/)")),
    };
    for (const auto &pattern : patterns) {
        if (auto token = firstGroup(pattern, page))
            return token;
    }
    return std::nullopt;
}

std::optional<QString> extractIdVideoPlay(const QString &page)
{
    // The name may itself contain slashes; it ends at a quote, white space or ">". A path ending
    // in lesson-7.m3u8 gives "lesson-7".
    static const QRegularExpression withExtension(
        QStringLiteral(R"(/khoa-hoc/stream/[a-fA-F0-9]{32}/([^"\s>]+\.m3u8))"));
    // Fallback for a path without the playlist extension. It stops at the first character that is
    // not a letter, digit, "_" or "-", so "lesson.mp4" gives "lesson".
    static const QRegularExpression bareName(QStringLiteral(R"(/khoa-hoc/stream/[a-fA-F0-9]{32}/([a-zA-Z0-9_-]+))"));
    if (auto name = firstGroup(withExtension, page)) {
        name->chop(5); // ".m3u8"
        return name;
    }
    return firstGroup(bareName, page);
}

QString webRootWithoutSlash(const QString &webBaseUrl)
{
    QString root = webBaseUrl;
    while (root.endsWith(u'/'))
        root.chop(1);
    return root;
}

std::optional<QString> playlistUrl(const QString &webBaseUrl, const QString &tokenTwo, const QString &idVideoPlay)
{
    const QString token = tokenTwo.trimmed();
    QString name = idVideoPlay.trimmed();
    if (token.isEmpty() || name.isEmpty())
        return std::nullopt;
    // Names with and without the extension lead to the same address: "abc" and "abc.m3u8" both end
    // in abc.m3u8.
    if (!name.endsWith(QLatin1String(".m3u8")))
        name += QLatin1String(".m3u8");
    return webRootWithoutSlash(webBaseUrl) + QStringLiteral("/khoa-hoc/stream/") + token + u'/' + name;
}

QString tkxSignature(const QString &signingKey, const QString &idUser, const QString &courseId,
                     const QString &videoId, const QString &playToken)
{
    // An empty field still keeps its line feed, so the fields after it stay in their places and
    // the message always has five lines.
    const QString message = QStringList{QStringLiteral("v1"), idUser, courseId, videoId, playToken}.join(u'\n');
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(message.toUtf8(), signingKey.toUtf8(), QCryptographicHash::Sha256).toHex());
}
