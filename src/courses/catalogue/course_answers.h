#pragma once

#include "chapter.h"
#include "course_item.h"

#include <QList>
#include <QString>

// Readers of the course list answers, apart from the requests so that any caller holding a body
// (pages, the find index, the fuzz targets) reads it the same way.
// Blank -> empty; not JSON -> JsonFormatError; JSON but not an array -> empty; elements that are
// not objects are skipped. `webRoot` resolves relative cover addresses.
QList<CourseItem> decodeCourseList(const QString &body, const QString &webRoot);
QList<Chapter> decodeCourseContent(const QString &body);
