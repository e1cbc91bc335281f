/*
 * Describes the course list as one value that is in one of five situations at a time, each
 * carrying just the data that belongs to it. Contents and index progress therefore exist only
 * beside loaded courses, and a default-constructed state is CourseListInitial. The defaulted
 * comparisons let a whole state be compared with the next.
 */
#pragma once

#include "courses/catalogue/chapter.h"
#include "courses/catalogue/course_item.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

// Loading of the per-course contents that only the find index searches.
enum class CourseFindIndexStatus { idle, loading, ready, failure };

struct CourseListInitial {
    bool operator==(const CourseListInitial &) const = default;
};
struct CourseListLoading {
    bool operator==(const CourseListLoading &) const = default;
};
struct CourseListLoaded {
    QList<CourseItem> courses;
    QHash<QString, QList<Chapter>> contents; // course id -> chapters, loaded courses only
    CourseFindIndexStatus indexStatus = CourseFindIndexStatus::idle;
    // Kept apart from CourseListError, so a message about the contents leaves the courses in
    // place.
    std::optional<QString> indexMessage;
    bool operator==(const CourseListLoaded &) const = default;
};
struct CourseListError {
    QString message;
    bool operator==(const CourseListError &) const = default;
};
struct CourseListSessionEnded {
    QString message;
    bool operator==(const CourseListSessionEnded &) const = default;
};

using CourseListState =
    std::variant<CourseListInitial, CourseListLoading, CourseListLoaded, CourseListError, CourseListSessionEnded>;
