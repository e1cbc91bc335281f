/*
 * Turns loosely typed JSON values into texts and ints without reporting errors: what cannot be
 * read becomes "" or 0. The object overloads pick the first usable key and pass its value to the
 * single-value readers. Numbers and parsed texts both end in a saturating conversion, so an
 * oversized count becomes an int limit and does not wrap. Cover addresses are handled separately,
 * by text alone.
 */
#include "catalogue_fields.h"

#include <QJsonDocument>

#include <cmath>
#include <limits>

namespace CatalogueFields {

namespace {

// Converting a double outside the int range is undefined behaviour, so the limits are tested
// before the cast: 3e9 gives 2147483647.
int saturate(double value)
{
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(value);
}

int saturate(qint64 value)
{
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(value);
}

// Peels off blanks, sign and prefix in that order, then parses the remaining digits: " -0x1F "
// becomes "1F" in base 16, which is 31, and returns -31.
int parseWholeText(QStringView text)
{
    text = text.trimmed();
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    int base = 10;
    // The size test demands something after the prefix. A bare "0x" stays decimal, fails on the
    // "x" and gives 0.
    if (text.size() > 2 && text.front() == u'0' && (text[1] == u'x' || text[1] == u'X')) {
        base = 16;
        text = text.mid(2);
    }
    // Only digits of the base may follow: QString's parser would also accept blanks and signs.
    if (text.isEmpty())
        return 0;
    for (QChar c : text) {
        // isDigit also accepts digits of other scripts, hence the ASCII limit.
        const bool digit = c.isDigit() && c.unicode() < 128;
        const bool hexLetter = base == 16 && ((c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'));
        if (!digit && !hexLetter)
            return 0;
    }
    bool ok = false;
    const qint64 magnitude = text.toLongLong(&ok, base);
    // Digits beyond the qint64 range fail here and give 0, while "3000000000" parses and is then
    // saturated to 2147483647.
    if (!ok)
        return 0;
    // The magnitude is never negative, as signs were rejected above, so negating it cannot
    // overflow.
    return saturate(negative ? -magnitude : magnitude);
}

} // namespace

QString textOf(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // Below 2^53 a whole double is exact and fits qint64, so an id sent as 12.0 reads "12" and
        // a long one gets no exponent. Fractions and larger values take the shortest text that
        // reads back as the same double.
        if (std::trunc(d) == d && std::fabs(d) < 9007199254740992.0)
            return QString::number(qint64(d));
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return {};
}

QString text(const QJsonObject &object, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QJsonValue value = object.value(QLatin1StringView(key));
        // An empty string counts as present: with keys "ID" and "id", the values "" and "7" give
        // "", not "7".
        if (!value.isNull() && !value.isUndefined())
            return textOf(value);
    }
    return {};
}

int wholeNumber(const QJsonValue &value)
{
    // Truncated before saturating, so 2.9 gives 2 and -2.9 gives -2.
    if (value.isDouble())
        return saturate(std::trunc(value.toDouble()));
    if (value.isString())
        return parseWholeText(value.toString());
    return 0;
}

int wholeNumber(const QJsonObject &object, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QJsonValue value = object.value(QLatin1StringView(key));
        if (!value.isNull() && !value.isUndefined())
            return wholeNumber(value);
    }
    return 0;
}

QString resolveCoverUrl(const QString &raw, const QString &webRoot)
{
    const QString trimmed = raw.trimmed();
    // Without this, a course with no cover would get the bare web root as its picture.
    if (trimmed.isEmpty())
        return {};
    if (trimmed.startsWith(QLatin1StringView("http://"), Qt::CaseInsensitive)
        || trimmed.startsWith(QLatin1StringView("https://"), Qt::CaseInsensitive))
        return trimmed;
    QString root = webRoot;
    // Trailing slashes go first, so that the join does not double them: a root "R/" gives
    // "R/a.png" for both "a.png" and "/a.png".
    while (root.endsWith(u'/'))
        root.chop(1);
    if (trimmed.startsWith(u'/'))
        return root + trimmed;
    return root + u'/' + trimmed;
}

} // namespace CatalogueFields
