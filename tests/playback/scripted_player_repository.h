#pragma once

// A repository whose loads the test scripts: every load of a video succeeds at once with a new
// stream address, unless the video is listed as failing. The service cannot stage "this video's
// playback never advances" on demand; with a scripted controller this one can.
#include "core/app_error.h"
#include "playback/player/player_repository.h"

#include <QSet>
#include <QStringList>

class ScriptedPlayerRepository : public PlayerRepository
{
public:
    explicit ScriptedPlayerRepository(PlaybackPolicy policy = {}) : PlayerRepository(nullptr, nullptr, policy, nullptr) {}

    QStringList loads;
    QSet<QString> failing;

    QCoro::Task<ResolvedStream> load(QString userId, QString courseId, QString videoId) override
    {
        loads << videoId;
        if (failing.contains(videoId))
            throw AppError(QStringLiteral("The service refused video %1.").arg(videoId));
        ResolvedStream stream;
        stream.streamUrl = QStringLiteral("http://127.0.0.1/khoa-hoc/stream/%1/%2.m3u8").arg(loads.size()).arg(videoId);
        stream.tokenTwo = QStringLiteral("t%1").arg(loads.size());
        stream.videoId = videoId;
        stream.courseId = courseId;
        co_return stream;
    }
    QCoro::Task<VideoLocation> fetchLocation(QString) override { co_return VideoLocation{}; }
    QCoro::Task<> reportWatchTime(QString) override { co_return; }
    QCoro::Task<> reportVideoEnded(QString, QString) override { co_return; }
    QCoro::Task<> reportOverlayClick(QString, QString) override { co_return; }
};
