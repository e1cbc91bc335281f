/*
 * Reads a course from JSON, derives its quota figures and display texts, and converts it to and
 * from the variant map used by the pages. The stored fields are the only source: derived values
 * are computed on demand and written to the map, but not read back from it.
 */
#include "course_item.h"

#include "backend/json_decode.h"
#include "backend/web_text.h"

#include <algorithm>
#include <cmath>
#include <limits>

CourseItem CourseItem::fromJson(const QJsonObject &o, const QString &webRoot)
{
    CourseItem c;
    c.id = readText(readFirst(o, {"IDCourses", "id"}));
    c.name = readText(readFirst(o, {"Name", "name"}));
    c.description = readText(readFirst(o, {"Describes", "Describe"}));
    // Resolved here once, so the map carries the finished address and fromVariantMap() needs no
    // web root.
    c.avatarUrl = resolveWebUrl(readText(readFirst(o, {"LinkAvatar"})), webRoot);
    c.trainerName = readText(readFirst(o, {"TrainerName"}));
    c.videoWatched = readClampedInt(readFirst(o, {"VideoWatched"}), 0, IntegerTexts::decimalOrHex);
    c.totalVideo = readClampedInt(readFirst(o, {"TotalVideo"}), 0, IntegerTexts::decimalOrHex);
    c.ratio = readClampedInt(readFirst(o, {"Ratio"}), 0, IntegerTexts::decimalOrHex);
    c.pause = readClampedInt(readFirst(o, {"Pause"}), 0, IntegerTexts::decimalOrHex);
    c.durationHours = readClampedInt(readFirst(o, {"Duration"}), 0, IntegerTexts::decimalOrHex);
    // The keys differ by one letter: "View" is the number granted, "Views" the number left. With
    // 10 and 3, viewsUsed() gives 7; swapped, it would give 0.
    c.viewsGranted = readClampedInt(readFirst(o, {"View", "view"}), 0, IntegerTexts::decimalOrHex);
    c.viewsLeft = readClampedInt(readFirst(o, {"Views", "views"}), 0, IntegerTexts::decimalOrHex);
    return c;
}

int CourseItem::viewsUsed() const
{
    // Subtracted in 64 bits because the difference can leave the int range: 2147483647 granted and
    // -1 left make 2147483648, which is capped. More left than granted counts as 0 used.
    const qint64 used = qint64(viewsGranted) - qint64(viewsLeft);
    return used < 0 ? 0 : int(std::min<qint64>(used, std::numeric_limits<int>::max()));
}

// The share of granted views already used, as a whole percent: 1 of 8 is 12.5 and becomes 13.
int CourseItem::usedPercent() const
{
    // Also guards the division below against a zero grant.
    if (viewsGranted <= 0)
        return 0;
    // std::round rounds halves away from zero.
    const double percent = std::round(double(viewsUsed()) / double(viewsGranted) * 100.0);
    // A negative number left can push the share above 100: 10 granted and -5 left make 15 used, or
    // 150, shown as 100.
    return int(std::clamp(percent, 0.0, 100.0));
}

bool CourseItem::hasViewQuota() const
{
    // Views left count even when no grant is given, so a course with 0 granted and 2 left still
    // has a quota.
    return viewsGranted >= 1 || viewsLeft > 0;
}

QString CourseItem::teacherLine() const
{
    // Empty without a trainer, so the label never stands alone.
    return trainerName.isEmpty() ? QString() : QStringLiteral("GV: ") + trainerName;
}

QString CourseItem::countLine() const
{
    // With 3 of 10 watched and pause equal to 1 this gives "3/10 video · Tạm dừng"; other pause
    // values add nothing.
    return QStringLiteral("%1/%2 video").arg(videoWatched).arg(totalVideo)
        + (paused() ? QStringLiteral(" · Tạm dừng") : QString());
}

QString CourseItem::hoursText() const
{
    return durationHours > 0 ? QString::number(durationHours) + QStringLiteral("+ giờ") : QString();
}

QString CourseItem::ratioText() const
{
    return QString::number(ratio) + u'%';
}

double CourseItem::ratioProgress() const
{
    // Kept within 0 to 1 for progress display, while ratioText() shows the number as it is: a
    // ratio of 120 gives 1.0 here but "120%" there.
    return std::clamp(ratio / 100.0, 0.0, 1.0);
}

QVariantMap CourseItem::toVariantMap() const
{
    // The first group holds the stored fields under the keys that fromVariantMap() reads, so a
    // renamed key must change in both places.
    QVariantMap m{
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("description"), description},
        {QStringLiteral("avatarUrl"), avatarUrl},
        {QStringLiteral("trainerName"), trainerName},
        {QStringLiteral("videoWatched"), videoWatched},
        {QStringLiteral("totalVideo"), totalVideo},
        {QStringLiteral("ratio"), ratio},
        {QStringLiteral("pause"), pause},
        {QStringLiteral("durationHours"), durationHours},
        {QStringLiteral("viewsGranted"), viewsGranted},
        {QStringLiteral("viewsLeft"), viewsLeft},
        {QStringLiteral("paused"), paused()},
        {QStringLiteral("viewsUsed"), viewsUsed()},
        {QStringLiteral("usedPercent"), usedPercent()},
        {QStringLiteral("hasViewQuota"), hasViewQuota()},
    };
    // Texts of the card and the course header.
    m.insert(QStringLiteral("upperName"), name.toUpper());
    m.insert(QStringLiteral("ratioText"), ratioText());
    m.insert(QStringLiteral("ratioProgress"), ratioProgress());
    m.insert(QStringLiteral("teacherLine"), teacherLine());
    m.insert(QStringLiteral("countLine"), countLine());
    m.insert(QStringLiteral("hoursText"), hoursText());
    m.insert(QStringLiteral("companionLine"), companionLine());
    m.insert(QStringLiteral("watchedLine"), watchedLine());
    return m;
}

QString CourseItem::companionLine() const
{
    // 12 hours put " 12+ giờ học" before the full stop; below 1 hour the sentence ends without it.
    return QStringLiteral("Chúng ta sẽ đồng hành cùng nhau")
        + (durationHours >= 1 ? QStringLiteral(" %1+ giờ học").arg(durationHours) : QString()) + u'.';
}

QString CourseItem::watchedLine() const
{
    // The last percent sign has no digit after it and stays as text: 3, 10 and 30 give "Đã xem
    // 3/10 video (30%)".
    return QStringLiteral("Đã xem %1/%2 video (%3%)").arg(videoWatched).arg(totalVideo).arg(ratio);
}

CourseItem CourseItem::fromVariantMap(const QVariantMap &m)
{
    // A missing key leaves an empty text or 0. A new stored field must be added here and in
    // toVariantMap(), or a round trip loses it and the two items no longer compare equal.
    CourseItem c;
    c.id = m.value(QStringLiteral("id")).toString();
    c.name = m.value(QStringLiteral("name")).toString();
    c.description = m.value(QStringLiteral("description")).toString();
    c.avatarUrl = m.value(QStringLiteral("avatarUrl")).toString();
    c.trainerName = m.value(QStringLiteral("trainerName")).toString();
    c.videoWatched = m.value(QStringLiteral("videoWatched")).toInt();
    c.totalVideo = m.value(QStringLiteral("totalVideo")).toInt();
    c.ratio = m.value(QStringLiteral("ratio")).toInt();
    c.pause = m.value(QStringLiteral("pause")).toInt();
    c.durationHours = m.value(QStringLiteral("durationHours")).toInt();
    c.viewsGranted = m.value(QStringLiteral("viewsGranted")).toInt();
    c.viewsLeft = m.value(QStringLiteral("viewsLeft")).toInt();
    return c;
}
