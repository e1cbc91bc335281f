#pragma once

#include <QDateTime>
#include <QString>

// One video the dashboard offers to continue: where the student stopped, in which course.
struct ContinueWatchingEntry {
    QString courseId;
    QString videoId;
    QString title;      // the video's name in the course's content
    QString courseName;
    qint64 positionMs = 0;
    qint64 lengthMs = 0; // 0 when unknown
    QDateTime watchedAt;

    bool operator==(const ContinueWatchingEntry &) const = default;
};
