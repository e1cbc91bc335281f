/*
 * Formats times, speeds and multipliers for the controls and turns raw control values into valid
 * speeds, volume levels and seek targets; the functions keep no state.
 */
#include "player_texts.h"

#include <QLocale>

#include <cmath>

namespace player_texts {

QString timeText(std::chrono::milliseconds position)
{
    // Truncates, so 59999 ms gives 0:59, and negative positions count as 0.
    const qint64 total = std::max<qint64>(0, position.count() / 1000);
    const qint64 hours = total / 3600;
    const qint64 minutes = (total / 60) % 60;
    const qint64 seconds = total % 60;
    if (hours > 0)
        return QStringLiteral("%1:%2:%3").arg(hours).arg(minutes, 2, 10, QLatin1Char('0')).arg(seconds, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(total / 60).arg(seconds, 2, 10, QLatin1Char('0'));
}

// A speed of 1.5 is equally far from 1.0 and 2.0 and gives 1.0. NaN and infinity never compare as
// nearer, so they give the first entry.
double snapSpeed(double speed)
{
    double best = kSpeeds[0];
    for (double candidate : kSpeeds) {
        if (candidate == speed)
            return candidate;
        // Strictly nearer only, so the earlier (smaller) value keeps a tie.
        if (std::abs(candidate - speed) < std::abs(best - speed))
            best = candidate;
    }
    return best;
}

QString speedText(double speed)
{
    // The finite test protects the integer cast, since infinity equals its own floor.
    if (std::isfinite(speed) && speed == std::floor(speed))
        return QString::number(qint64(speed)) + QLatin1Char('x');
    QString text = QString::number(speed, 'f', 2);
    // Trimming stops at the decimal point: 0.5 goes from 0.50 to 0.5, and 9.999 from 10.00 to 10.
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text + QLatin1Char('x');
}

QString multiplierText(double multiplier)
{
    // Shortest form that reads back as the same number; a whole number has no ".0" then.
    QString text = QString::number(multiplier, 'g', QLocale::FloatingPointShortest);
    if (text.endsWith(QStringLiteral(".0")))
        text.chop(2);
    return text;
}

VolumeLevel volumeLevel(double volume)
{
    if (volume <= 0)
        return VolumeLevel::muted;
    return volume < 50 ? VolumeLevel::low : VolumeLevel::high;
}

std::chrono::milliseconds stepTarget(std::chrono::microseconds position, std::chrono::milliseconds duration,
                                     std::chrono::milliseconds delta)
{
    const auto target = std::chrono::duration_cast<std::chrono::milliseconds>(position) + delta;
    if (target.count() <= 0)
        return std::chrono::milliseconds(0);
    // At 595000 ms of 600000, a step of 10000 gives 600000. An unknown duration of 0 sets no upper
    // limit.
    if (duration.count() > 0 && target >= duration)
        return duration;
    return target;
}

std::chrono::milliseconds sliderTarget(double valueMs)
{
    // Filters NaN and infinity before llround(), which has no defined result for them.
    if (!std::isfinite(valueMs) || valueMs <= 0)
        return std::chrono::milliseconds(0);
    return std::chrono::milliseconds(std::llround(valueMs));
}

} // namespace player_texts
