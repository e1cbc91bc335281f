/*
 * Formats durations and doubles as text with fixed arithmetic, std::to_chars and QString's
 * C-locale number output, so the result does not change with the user's locale.
 */
#include "playback/video/video_text_format.h"

#include <charconv>
#include <cmath>

QString formatVideoDuration(std::chrono::microseconds duration)
{
    qint64 us = duration.count();
    const bool negative = us < 0;
    // Without this step / and % would give several fields their own minus sign. -83500000 µs
    // becomes "-0:01:23.500000".
    if (negative)
        us = -us;
    const qint64 hours = us / 3600000000LL;
    const qint64 minutes = (us / 60000000LL) % 60;
    const qint64 seconds = (us / 1000000LL) % 60;
    const qint64 fraction = us % 1000000LL;
    return QStringLiteral("%1%2:%3:%4.%5")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(hours)
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'))
        .arg(fraction, 6, 10, QLatin1Char('0'));
}

QString formatVideoNumber(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, int(result.ptr - buffer));
    // std::to_chars writes 150.0 as "150", which gains ".0" here. Text with an exponent, such as
    // "1e+30", is left alone because a suffix would spoil it.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

QString formatSeekSeconds(std::chrono::microseconds target)
{
    return QString::number(double(target.count()) / 1e6, 'f', 4);
}
