#pragma once

#include <QString>

#include <optional>

// The pure rules of reading the web player: the play token answer, the player page's refusals,
// the stream token and playlist name in the page's HTML, the playlist address and the X-Tkx
// signature. StreamResolver strings them together with the requests.

// Outcome of the /token-video-one answer: a token, or the message of the web-session failure.
struct PlayTokenOutcome {
    std::optional<QString> token;
    QString failure; // non-empty when token is absent
};
PlayTokenOutcome readPlayTokenAnswer(int status, const QString &body);

// A player page that the site refused to show.
struct PlayerPageRefusal {
    enum class Kind { webSession, sessionKicked };
    Kind kind;
    QString message;
    bool operator==(const PlayerPageRefusal &) const = default;
};
std::optional<PlayerPageRefusal> checkPlayerPage(int status, const QString &page);

std::optional<QString> extractTokenTwo(const QString &page);
std::optional<QString> extractIdVideoPlay(const QString &page);

// Web root with every trailing "/" removed.
QString webRootWithoutSlash(const QString &webBaseUrl);

// Absolute address of the HLS playlist; absent when either part is empty after trimming.
std::optional<QString> playlistUrl(const QString &webBaseUrl, const QString &tokenTwo, const QString &idVideoPlay);

// Lowercase hex HMAC-SHA-256 keyed with the per-sign-in key over "v1", idUser, courseId, videoId
// and playToken joined by line feeds.
QString tkxSignature(const QString &signingKey, const QString &idUser, const QString &courseId,
                     const QString &videoId, const QString &playToken);

inline const QString kNoStreamTokenMessage = QStringLiteral(
    "Không lấy được token stream từ trang phát. Kiểm tra đăng nhập web hoặc thử lại sau.");
inline const QString kPlaylistPartsRequiredMessage = QStringLiteral("tokenTwo and idVideoPlay are required");
