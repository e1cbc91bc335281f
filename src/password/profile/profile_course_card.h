#pragma once

#include "courses/catalogue/course_item.h"

#include <QString>

// The texts of one course card on the profile page. Without a view quota (nothing granted and
// nothing left) every row shows "—".
struct ProfileCourseCard {
    QString name;       // in capitals
    bool paused = false;
    QString granted;    // "10"
    QString used;       // "7 (70%)"
    QString left;       // "3"

    static ProfileCourseCard of(const CourseItem &course);
    bool operator==(const ProfileCourseCard &) const = default;
};
