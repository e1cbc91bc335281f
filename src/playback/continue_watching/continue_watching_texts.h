#pragma once

#include <QDateTime>
#include <QString>

// What a continue-watching entry says about itself.
namespace continue_watching_texts {

// "Đã xem đến 7:05 / 12:30", without the length when it is unknown.
QString positionText(qint64 positionMs, qint64 lengthMs);
// How far in, 0..1; -1 when the length is unknown.
double progress(qint64 positionMs, qint64 lengthMs);
// When it was last watched, by calendar day in local time: "Hôm nay", "Hôm qua", "3 ngày trước"
// within a week, the date after a longer break ("12/03/2024"), so the student sees how long ago.
QString whenText(const QDateTime &watchedAt, const QDateTime &now);

} // namespace continue_watching_texts
