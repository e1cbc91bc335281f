#pragma once

#include <QString>

#include <initializer_list>

// Identifier segments of an API path, each percent-encoded (encodePathSegment) and joined with
// "/", so an id can never add a segment or a query.
QString pathSegments(std::initializer_list<QString> ids);
