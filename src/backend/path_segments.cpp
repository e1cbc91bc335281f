/*
 * Percent-encodes the ids in the order given; an empty list yields an empty string.
 */
#include "path_segments.h"

#include "form_fields.h"

#include <QStringList>

QString pathSegments(std::initializer_list<QString> ids)
{
    QStringList parts;
    for (const QString &id : ids)
        parts << encodePathSegment(id);
    return parts.join(u'/');
}
