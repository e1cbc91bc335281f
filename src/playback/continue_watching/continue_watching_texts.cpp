/*
 * Formats an entry's position, progress and last viewing as plain functions of their arguments,
 * without reading a clock.
 */
#include "playback/continue_watching/continue_watching_texts.h"

#include "playback/player/player_texts.h"

#include <algorithm>

namespace continue_watching_texts {

QString positionText(qint64 positionMs, qint64 lengthMs)
{
    QString text = QStringLiteral("Đã xem đến ") + player_texts::timeText(std::chrono::milliseconds(positionMs));
    if (lengthMs > 0)
        text += QStringLiteral(" / ") + player_texts::timeText(std::chrono::milliseconds(lengthMs));
    return text;
}

double progress(qint64 positionMs, qint64 lengthMs)
{
    if (lengthMs <= 0)
        return -1;
    // 425000 of 750000 ms gives about 0.57; a position past the end gives 1.
    return std::clamp(double(positionMs) / double(lengthMs), 0.0, 1.0);
}

QString whenText(const QDateTime &watchedAt, const QDateTime &now)
{
    const QDate day = watchedAt.toLocalTime().date();
    // Counts calendar days, not 24-hour spans: from 23:50 to 00:10 the next day is 1.
    const qint64 days = day.daysTo(now.toLocalTime().date());
    // A negative count, from a viewing dated after `now`, is also shown as today.
    if (days <= 0)
        return QStringLiteral("Hôm nay");
    if (days == 1)
        return QStringLiteral("Hôm qua");
    if (days < 7)
        return QStringLiteral("%1 ngày trước").arg(days);
    return day.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace continue_watching_texts
