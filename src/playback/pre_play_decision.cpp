/*
 * Reduces the four pre-play answers to one int each and turns those into a verdict, with no
 * requests and no state. PrePlayAnswers::read picks the fields through readTolerantInt, and
 * decidePrePlay then tests its rules from top to bottom and returns at the first that applies.
 * Absent isLock and pause read as 0 and let the checks go on, while absent result and views end in
 * a refusal.
 */
#include "pre_play_decision.h"

#include <QJsonValue>

#include <cmath>
#include <limits>

namespace {

std::optional<int> toInt(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double d = value.toDouble();
        // NaN compares false with both limits below, so it has to be turned away here, before the
        // cast.
        if (!std::isfinite(d))
            return std::nullopt;
        // Truncating before the range test lets 2147483647.9 through as 2147483647, while
        // 2147483648 is refused; casting a double that int cannot hold is undefined.
        const double t = std::trunc(d);
        if (t < double(std::numeric_limits<int>::min()) || t > double(std::numeric_limits<int>::max()))
            return std::nullopt;
        return int(t);
    }
    if (value.isString()) {
        bool ok = false;
        // Base 10 is fixed, so "010" reads as 10, and "1.5" does not parse and ends as no value.
        const int parsed = value.toString().trimmed().toInt(&ok, 10);
        if (ok)
            return parsed;
    }
    return std::nullopt;
}

} // namespace

int readTolerantInt(const QJsonObject &object, const QString &key, const QString &otherKey, int fallback)
{
    QJsonValue value = object.value(key);
    // Only an absent or null first key leads to the other spelling; a present but unreadable value
    // goes straight to the fallback.
    if (value.isUndefined() || value.isNull())
        value = object.value(otherKey);
    return toInt(value).value_or(fallback);
}

PrePlayAnswers PrePlayAnswers::read(const QJsonObject &status, const QJsonObject &pause, const QJsonObject &validity,
                                    const QJsonObject &views)
{
    PrePlayAnswers answers;
    answers.isLock = readTolerantInt(status, QStringLiteral("isLock"), QStringLiteral("IsLock"), 0);
    answers.pause = readTolerantInt(pause, QStringLiteral("Pause"), QStringLiteral("pause"), 0);
    answers.result = readTolerantInt(validity, QStringLiteral("result"), QStringLiteral("Result"), -1);
    answers.views = readTolerantInt(views, QStringLiteral("Views"), QStringLiteral("views"), 0);
    return answers;
}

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
    // Takes the -1 of an absent result as well as any other number that the rules above left over.
    if (a.result != 1)
        return blocked(PrePlayBlockReason::invalidVideo, QStringLiteral("Không xác thực được video. Thử lại sau."));
    if (a.views > 0)
        return {};
    return blocked(PrePlayBlockReason::zeroViews, QStringLiteral("Bạn đã hết lượt xem khóa học này."));
}
