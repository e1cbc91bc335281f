/*
 * Describes the stages of loading a course's contents as one variant, so chapters and an error
 * message cannot exist together. The comparisons let a controller ignore a state equal to its
 * present one.
 */
#pragma once

#include "courses/catalogue/chapter.h"

#include <variant>

/* Comes first in the variant, so a default-constructed state is this one; the order must follow
   CourseContentController::Kind. */
struct CourseContentInitial {
    bool operator==(const CourseContentInitial &) const = default;
};
struct CourseContentLoading {
    bool operator==(const CourseContentLoading &) const = default;
};
struct CourseContentLoaded {
    QList<Chapter> chapters;
    bool operator==(const CourseContentLoaded &) const = default;
};
struct CourseContentError {
    QString message;
    bool sessionKicked = false;
    bool operator==(const CourseContentError &) const = default;
};

using CourseContentState =
    std::variant<CourseContentInitial, CourseContentLoading, CourseContentLoaded, CourseContentError>;
