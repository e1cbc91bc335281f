/*
 * Copies what a course or lesson page holds into the value records the next route takes; a lesson
 * is looked up by its ids among the chapters the controller has loaded.
 */
#include "course_route_args.h"

#include "course_content_controller.h"

CourseDetailArgs CourseRouteArgs::courseDetail(const UserSession &session, const CourseItem &course)
{
    return {session, course, std::nullopt};
}

CourseDetailArgs CourseRouteArgs::courseDetailAt(const UserSession &session, const CourseFindChoice &choice)
{
    return {session, choice.course, choice.target};
}

QVariant CourseRouteArgs::lesson(const CourseDetailArgs &course, CourseContentController *content,
                                 const QString &chapterId, const QString &lessonId, const QString &focusItemId)
{
    if (!content)
        return {};
    for (const Chapter &chapter : content->chapters()) {
        if (chapter.id != chapterId)
            continue;
        for (const Lesson &lesson : chapter.lessons) {
            // Chapter and lesson are copied in, so the page keeps them if the controller reloads;
            // only `content` refers to the live object.
            if (lesson.id == lessonId)
                return QVariant::fromValue(LessonArgs{course.session, course.course, chapter, lesson, focusItemId, content});
        }
    }
    return {};
}

PlayerArgs CourseRouteArgs::player(const LessonArgs &lesson, const QString &videoId, const QString &title)
{
    // Filled by position, and the first four fields are all strings, so a swapped pair would still
    // compile.
    return {lesson.session.idUser, lesson.course.id, videoId, title, lesson.content, lesson.course.name};
}
