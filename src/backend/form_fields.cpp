/*
 * Builds form bodies and path segments by percent-encoding each piece before joining, so a "&" or
 * "/" inside a value cannot act as a separator.
 */
#include "form_fields.h"

#include <QUrl>

namespace {
QByteArray encodeFormComponent(const QString &text)
{
    // Blanks become "+", as browsers send forms; everything outside the unreserved set is escaped.
    QByteArray encoded = QUrl::toPercentEncoding(text, QByteArrayLiteral(" *"));
    // A plus sign in the text is already "%2B" by now: "a b+c" gives "a+b%2Bc".
    encoded.replace(' ', '+');
    return encoded;
}
} // namespace

QByteArray encodeFormBody(const FormFields &fields)
{
    QByteArray body;
    for (const auto &[name, value] : fields) {
        if (!value)
            continue;
        // Tests the body, not the index: a skipped first field leaves no leading "&".
        if (!body.isEmpty())
            body += '&';
        body += encodeFormComponent(name) + '=' + encodeFormComponent(*value);
    }
    return body;
}

QString encodePathSegment(const QString &segment)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(segment));
}
