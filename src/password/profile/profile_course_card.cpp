/*
 * Turns a course into the display texts of its profile card.
 */
#include "profile_course_card.h"

ProfileCourseCard ProfileCourseCard::of(const CourseItem &course)
{
    ProfileCourseCard card;
    card.name = course.name.toUpper();
    card.paused = course.paused();
    const QString none = QStringLiteral("—");
    const bool present = course.hasViewQuota();
    card.granted = present ? QString::number(course.viewsGranted) : none;
    // With 3 views used and a usedPercent of 30 this gives "3 (30%)"; without a quota it is a
    // dash.
    card.used = present ? QStringLiteral("%1 (%2%)").arg(course.viewsUsed()).arg(course.usedPercent()) : none;
    card.left = present ? QString::number(course.viewsLeft) : none;
    return card;
}
