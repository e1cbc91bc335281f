#pragma once

#include "lesson_resource.h"
#include "video_part.h"

#include <QList>

struct Lesson {
    QString id;
    QString chapterId;
    QString title;
    QList<VideoPart> parts;
    QList<LessonResource> resources;
    QString duration;

    static Lesson fromJson(const QJsonObject &object);
    // "2 video · 1 tài liệu · 12:30", or "Chưa có nội dung" when the lesson holds nothing.
    QString summary() const;
    QVariantMap toVariantMap() const;

    // Content equality (what a page shows); the duration text is presentation only.
    bool operator==(const Lesson &other) const;
};
