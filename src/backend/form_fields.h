#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// Form fields in the order they are sent; a field without a value is left out of the body.
using FormFields = QList<QPair<QString, std::optional<QString>>>;

// "application/x-www-form-urlencoded" body of the fields, in order.
QByteArray encodeFormBody(const FormFields &fields);

// An identifier for one path segment: every character but the unreserved ones is
// percent-encoded, so ordinary ids go out unchanged and none can add a segment or a query.
QString encodePathSegment(const QString &segment);
