#pragma once

#include "chapter.h"

#include <QVariantList>

// The contents panel's view of a course for a filter. With an empty filter everything matches;
// otherwise a video matches when its name or its lesson's title contains the filter, a document
// when its name does, after lower-casing both sides (diacritics are not folded). Chapters and
// lessons without a match are left out; chapters keep their number from the full list and
// documents are numbered among the lesson's matching ones. Each chapter map carries
// `holdsCurrent` when one of its shown videos is `currentVideoId`.
QVariantList filterCourseContents(const QList<Chapter> &chapters, const QString &filter,
                                  const QString &currentVideoId);
