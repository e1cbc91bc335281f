/*
 * Collects the service's answers one request at a time, decodes each to a JSON object and passes
 * all four to the pre-play rules, raising a refusal as an exception. The location lookup stands
 * apart and has no part in that verdict.
 */
#include "playback/stream/play_access_checker.h"

#include "accounts/auth_api.h"
#include "backend/json_decode.h"
#include "playback/stream/play_blocked_error.h"
#include "playback/stream/playback_api.h"
#include "playback/stream/pre_play_decision.h"

PlayAccessChecker::PlayAccessChecker(std::shared_ptr<AuthApi> authApi, std::shared_ptr<PlaybackApi> playbackApi)
    : m_authApi(std::move(authApi)), m_playbackApi(std::move(playbackApi))
{
}

// The ids are taken by value so that they live in the coroutine frame across every suspension,
// even when the caller passed temporaries.
QCoro::Task<> PlayAccessChecker::checkPrePlay(QString userId, QString courseId, QString videoId)
{
    // Every answer is fetched before deciding, so a locked account is reported even when a later
    // answer would also block.
    const QJsonObject status = decodeJsonObject(co_await m_authApi->status(userId));
    const QJsonObject pause = decodeJsonObject(co_await m_playbackApi->checkPause(courseId));
    const QJsonObject validity = decodeJsonObject(co_await m_playbackApi->videoInvalid(userId, courseId, videoId));
    // The course comes first here but second in videoInvalid; all are QString, so a swap would
    // still compile.
    const QJsonObject views = decodeJsonObject(co_await m_playbackApi->viewsLeft(courseId, userId));

    const PrePlayDecision decision = decidePrePlay(PrePlayAnswers::read(status, pause, validity, views));
    // Both optionals are dereferenced unchecked, which relies on decidePrePlay filling reason and
    // message in each refusal.
    if (!decision.allowed)
        throw PlayBlockedError(*decision.reason, *decision.message);
}

QCoro::Task<VideoLocation> PlayAccessChecker::fetchLocation(QString videoId)
{
    const QJsonObject answer = decodeJsonObject(co_await m_playbackApi->videoLocation(videoId));
    co_return VideoLocation{readText(readAlias(answer, QStringLiteral("nameVideo"), QStringLiteral("NameVideo")))};
}
