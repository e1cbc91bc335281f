#pragma once

#include "accounts/user_session.h"
#include "courses/catalogue/course_item.h"
#include "courses/find/course_find_target.h"

#include <QtQml/qqmlregistration.h>

#include <optional>

// What the `/course-detail` route is given: the student, the course as listed, and the address
// of an element to bring into view when the page opens (from the find dialog).
struct CourseDetailArgs {
    Q_GADGET
    QML_VALUE_TYPE(courseDetailArgs)
    Q_PROPERTY(UserSession session MEMBER session CONSTANT)
    Q_PROPERTY(CourseItem course MEMBER course CONSTANT)
    Q_PROPERTY(bool hasTarget READ hasTarget CONSTANT)
    Q_PROPERTY(CourseFindTarget target READ targetOrCourse CONSTANT)

public:
    UserSession session;
    CourseItem course;
    std::optional<CourseFindTarget> target;

    bool hasTarget() const { return target.has_value(); }
    CourseFindTarget targetOrCourse() const
    {
        if (target)
            return *target;
        CourseFindTarget whole;
        whole.courseId = course.id;
        return whole;
    }

    bool operator==(const CourseDetailArgs &) const = default;
};
