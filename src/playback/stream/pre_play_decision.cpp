/*
 * Holds the pre-play rules applied after PlayAccessChecker has fetched the four answers. Reading
 * yields one 64-bit number per answer, with key choice and conversion left to the shared JSON
 * helpers, and decidePrePlay compares those numbers in a fixed order. It is a pure function of its
 * input.
 */
#include "playback/stream/pre_play_decision.h"

#include "backend/json_decode.h"

qint64 readTolerantInt(const QJsonObject &object, const QString &key, const QString &otherKey, qint64 fallback)
{
    return readInt(readAlias(object, key, otherKey), fallback);
}

PrePlayAnswers PrePlayAnswers::read(const QJsonObject &status, const QJsonObject &pause, const QJsonObject &validity,
                                    const QJsonObject &views)
{
    PrePlayAnswers answers;
    answers.isLock = readTolerantInt(status, QStringLiteral("isLock"), QStringLiteral("IsLock"), 0);
    answers.pause = readTolerantInt(pause, QStringLiteral("Pause"), QStringLiteral("pause"), 0);
    // The fallback must stay outside 0, 1 and 2, since each of those has a meaning in
    // decidePrePlay; 0 would report a missing field as not enrolled.
    answers.result = readTolerantInt(validity, QStringLiteral("result"), QStringLiteral("Result"), -1);
    answers.views = readTolerantInt(views, QStringLiteral("Views"), QStringLiteral("views"), 0);
    return answers;
}

// Order decides which message is shown: isLock 1 with views 0 gives accountLocked, not zeroViews.
PrePlayDecision decidePrePlay(const PrePlayAnswers &a)
{
    auto blocked = [](PrePlayBlockReason reason, const QString &message) {
        return PrePlayDecision{false, reason, message};
    };
    if (a.isLock == 1)
        return blocked(PrePlayBlockReason::accountLocked,
                       QStringLiteral("Tài khoản đã bị khóa. Liên hệ hỗ trợ để được mở lại."));
    if (a.pause == 1)
        return blocked(PrePlayBlockReason::coursePaused,
                       QStringLiteral("Khóa học đang tạm dừng cập nhật nội dung. Vui lòng quay lại sau."));
    if (a.result == 0)
        return blocked(PrePlayBlockReason::notEnrolled,
                       QStringLiteral("Bạn chưa đăng ký khóa học này hoặc không có quyền xem."));
    if (a.result == 2)
        return blocked(PrePlayBlockReason::invalidVideo,
                       QStringLiteral("Video không thuộc khóa học. Vui lòng chọn lại từ danh sách bài."));
    if (a.result != 1)
        return blocked(PrePlayBlockReason::invalidVideo, QStringLiteral("Không xác thực được video. Thử lại sau."));
    // The empty braces give the defaults of PrePlayDecision: allowed, with no reason and no
    // message. Zero and negative counts fall through to the refusal.
    if (a.views > 0)
        return {};
    return blocked(PrePlayBlockReason::zeroViews, QStringLiteral("Bạn đã hết lượt xem khóa học này."));
}
