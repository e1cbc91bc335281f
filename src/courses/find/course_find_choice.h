#pragma once

#include "course_find_target.h"

#include "courses/catalogue/course_item.h"

#include <QtQml/qqmlregistration.h>

// What the student chose in the find dialog: the course and the element of it; `valid` is false
// when the dialog closed without a choice.
struct CourseFindChoice {
    Q_GADGET
    QML_VALUE_TYPE(courseFindChoice)
    Q_PROPERTY(bool valid MEMBER valid CONSTANT)
    Q_PROPERTY(CourseItem course MEMBER course CONSTANT)
    Q_PROPERTY(CourseFindTarget target MEMBER target CONSTANT)

public:
    bool valid = false;
    CourseItem course;
    CourseFindTarget target;

    bool operator==(const CourseFindChoice &) const = default;
};
