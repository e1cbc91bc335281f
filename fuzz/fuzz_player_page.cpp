// The readers of the web player's answers, fed the same text: the play token answer, the player
// page's refusals, the stream token and playlist name in the page, the overlay attribute, and the
// site texts (HTML entities, site-relative addresses).

#include "fuzz_support.h"

#include "backend/web_text.h"
#include "playback/stream/overlay_banner.h"
#include "playback/stream/stream_page_rules.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// Every input becomes one text that runs through all the readers in turn, and the first broken
// property aborts the run. No expected answers are stored: the checks hold only what must be true
// whatever the text says, so finding no token, name or banner passes. kWebRoot is the base for
// both the playlist address and the site-relative ones.
const QString kWebRoot = QStringLiteral("https://zxrstudy.example/");

void readPlayToken(const QString &text)
{
    // The input supplies only the body, so the same text is tried as a success, a redirect, a
    // refusal and a server error.
    for (const int status : {200, 302, 403, 500}) {
        const PlayTokenOutcome outcome = readPlayTokenAnswer(status, text);
        // Exactly one side may be filled: a token with an empty failure, or no token with a
        // failure text.
        fuzz::require(outcome.token.has_value() == outcome.failure.isEmpty(), "play token and failure together");
        if (outcome.token) {
            fuzz::require(outcome.token->size() >= 8 && !outcome.token->contains(u' ') && !outcome.token->contains(u'<'),
                          "play token shape");
        }
    }
}

void readPlayerPage(const QString &text)
{
    // The result is dropped; the call only has to return, whatever the text.
    for (const int status : {200, 403, 404})
        checkPlayerPage(status, text);

    static const QRegularExpression hex32(QStringLiteral("^[a-fA-F0-9]{32}$"));
    const std::optional<QString> token = extractTokenTwo(text);
    if (token)
        fuzz::require(hex32.match(*token).hasMatch(), "stream token is not 32 hex digits");
    const std::optional<QString> name = extractIdVideoPlay(text);
    if (name) {
        fuzz::require(!name->isEmpty() && !name->contains(u'"') && !name->contains(u'>'), "playlist name shape");
        for (const QChar c : *name)
            fuzz::require(!c.isSpace(), "playlist name with a blank");
    }
    // Both parts passed their shape checks above, so building the address from them must succeed;
    // url is tested before it is dereferenced.
    if (token && name) {
        const std::optional<QString> url = playlistUrl(kWebRoot, *token, *name);
        fuzz::require(url && url->startsWith(QLatin1String("https://zxrstudy.example/khoa-hoc/stream/"))
                          && url->endsWith(QLatin1String(".m3u8")),
                      "playlist address");
    }
}

void readOverlays(const QString &text)
{
    static const QStringList styles = {QStringLiteral("pill"), QStringLiteral("glass"), QStringLiteral("pin")};
    static const QStringList anchors = {
        QStringLiteral("top-left"),    QStringLiteral("top-center"),    QStringLiteral("top-right"),
        QStringLiteral("middle-left"), QStringLiteral("middle-center"), QStringLiteral("middle-right"),
        QStringLiteral("bottom-left"), QStringLiteral("bottom-center"), QStringLiteral("bottom-right")};
    const QList<OverlayBanner> banners = parseOverlayBanners(text);
    for (qsizetype i = 0; i < banners.size(); ++i) {
        const OverlayBanner &banner = banners[i];
        fuzz::require(banner.startSeconds < banner.endSeconds, "banner window");
        // Equal starts are allowed: 5, 5, 9 passes, while 9, 5 aborts.
        fuzz::require(i == 0 || banners[i - 1].startSeconds <= banner.startSeconds, "banners sorted by start");
        fuzz::require(styles.contains(banner.style), "banner style");
        fuzz::require(anchors.contains(banner.position), "banner position");
        // Run only to exercise the conversion on parsed values.
        banner.toVariantMap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzz::text(data, size);
    readPlayToken(text);
    readPlayerPage(text);
    readOverlays(text);

    const QString decoded = decodeHtmlEntities(text);
    // Sizes count UTF-16 units: an ampersand entity shrinks from five to one.
    fuzz::require(decoded.size() <= text.size(), "decoding entities made the text longer");
    const QString resolved = resolveWebUrl(text, kWebRoot);
    // Blank text must resolve to nothing, and any other text to something.
    fuzz::require(resolved.isEmpty() == text.trimmed().isEmpty(), "resolved address emptiness");
    return 0;
}
