/*
 * Converts a content address to and from the map form that pages exchange, and decides which
 * chapter, lesson or item mark it lights up. Absent ids stay distinct from empty ones in both
 * directions.
 */
#include "course_find_target.h"

QVariantMap CourseFindTarget::toVariantMap() const
{
    QVariantMap m{{QStringLiteral("courseId"), courseId}, {QStringLiteral("kind"), int(kind)}};
    if (chapterId)
        m.insert(QStringLiteral("chapterId"), *chapterId);
    if (lessonId)
        m.insert(QStringLiteral("lessonId"), *lessonId);
    if (itemId)
        m.insert(QStringLiteral("itemId"), *itemId);
    return m;
}

std::optional<CourseFindTarget> CourseFindTarget::fromVariant(const QVariant &value)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap m = value.toMap();
    bool ok = false;
    const int kind = m.value(QStringLiteral("kind")).toInt(&ok);
    // A missing or non-numeric kind clears ok, and the range test keeps the cast below within the
    // enum, whose values run from 0 to 4 without gaps.
    if (!ok || kind < int(CourseFindKind::course) || kind > int(CourseFindKind::resource))
        return std::nullopt;
    auto optionalText = [&m](const QString &key) -> std::optional<QString> {
        const QVariant v = m.value(key);
        // An empty string is valid and not null, so it stays a present id.
        if (!v.isValid() || v.isNull())
            return std::nullopt;
        return v.toString();
    };
    CourseFindTarget t;
    t.courseId = m.value(QStringLiteral("courseId")).toString();
    t.kind = CourseFindKind(kind);
    t.chapterId = optionalText(QStringLiteral("chapterId"));
    t.lessonId = optionalText(QStringLiteral("lessonId"));
    t.itemId = optionalText(QStringLiteral("itemId"));
    return t;
}

bool CourseFindTarget::marksChapter(const QString &chapter) const
{
    return kind == CourseFindKind::chapter && chapterId == chapter;
}

// A video or document target also marks the lesson that contains it. The chapter must match as
// well, and an absent id equals no string.
bool CourseFindTarget::marksLesson(const QString &chapter, const QString &lesson) const
{
    return (kind == CourseFindKind::lesson || kind == CourseFindKind::video || kind == CourseFindKind::resource)
        && chapterId == chapter && lessonId == lesson;
}

bool CourseFindTarget::marksItem(const QString &id) const
{
    return (kind == CourseFindKind::video || kind == CourseFindKind::resource) && itemId == id;
}
