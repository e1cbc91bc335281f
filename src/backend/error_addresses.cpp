/*
 * Removes or masks network addresses in message text. Both public functions use
 * replaceAddresses(), which finds candidates with one pattern, trims the sentence's punctuation
 * off each and passes the rest to a callback; they differ in that callback and in the tidying
 * afterwards.
 */
#include "error_addresses.h"

#include <QRegularExpression>

#include <functional>

namespace {

// Four alternatives: anything with a scheme, a bracketed IPv6 address, a dotted IPv4 address, and
// localhost or a dotted name. The last needs a following /, ? or #, so a bare file name such as
// "notes.txt" is left alone. The lookbehinds stop a match from starting in the middle of a word.
const QRegularExpression &addressPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"((?<![\w.+-])[a-z][a-z0-9+.-]*://[^\s"'<>]*)"
                       R"(|\[[0-9a-f:.]+\](?::\d+)?(?:[/?#][^\s"'<>]*)?)"
                       R"(|(?<![\w.])\d{1,3}(?:\.\d{1,3}){3}(?::\d+)?(?:[/?#][^\s"'<>]*)?)"
                       R"(|(?<![\w.@/-])(?:localhost|(?:[a-z0-9-]+\.)+[a-z]{2,})(?::\d+)?[/?#][^\s"'<>]*)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// How much of a match is the address: the sentence's own punctuation after it is not.
qsizetype addressLength(const QString &match)
{
    // Works backwards and drops a closing bracket only when it has no partner. For a match ending
    // in "/a_(b))." the dot goes, then one bracket (two closing, one opening), and "/a_(b)"
    // remains.
    qsizetype end = match.size();
    while (end > 0) {
        const QChar last = match.at(end - 1);
        if (QStringLiteral(".,;:!?").contains(last)) {
            --end;
        } else if (last == QLatin1Char(')') && match.left(end).count(QLatin1Char('(')) < match.left(end).count(QLatin1Char(')'))) {
            --end;
        } else if (last == QLatin1Char(']') && match.left(end).count(QLatin1Char('[')) < match.left(end).count(QLatin1Char(']'))) {
            --end;
        } else {
            break;
        }
    }
    return end;
}

QString replaceAddresses(const QString &text, const std::function<QString(const QString &)> &replace)
{
    QString result;
    qsizetype from = 0;
    QRegularExpressionMatchIterator it = addressPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const qsizetype length = addressLength(match.captured());
        if (length == 0)
            continue;
        result += QStringView(text).mid(from, match.capturedStart() - from);
        result += replace(match.captured().left(length));
        // Continues after the trimmed address, not the whole match, so the punctuation cut off is
        // copied with the next stretch of text.
        from = match.capturedStart() + length;
    }
    result += QStringView(text).mid(from);
    return result;
}

QString masked(const QString &secret)
{
    // Fewer than four characters would be shown whole, so they become asterisks.
    const QString tail = secret.size() < 4 ? QStringLiteral("****") : secret.right(4);
    return QStringLiteral("[len=%1,tail=%2]").arg(secret.size()).arg(tail);
}

// Keeps scheme, host and port and masks what follows. After the host, "/users?id=12345" becomes
// "/…[len=15,tail=2345]"; the length includes the leading slash.
QString maskAddress(const QString &address)
{
    qsizetype hostStart = 0;
    QString scheme;
    if (const qsizetype separator = address.indexOf(QStringLiteral("://")); separator > 0) {
        scheme = address.left(separator + 3);
        hostStart = separator + 3;
    }
    static const QRegularExpression authorityEnd(QStringLiteral("[/?#]"));
    qsizetype restStart = address.indexOf(authorityEnd, hostStart);
    if (restStart < 0)
        restStart = address.size();
    QString authority = address.mid(hostStart, restStart - hostStart);
    // A user name or password in the address is dropped altogether.
    if (const qsizetype at = authority.lastIndexOf(QLatin1Char('@')); at >= 0)
        authority = authority.mid(at + 1);
    const QString rest = address.mid(restStart);
    // Nothing after the host, or a lone separator, has nothing to mask.
    if (rest.size() <= 1)
        return scheme + authority + rest;
    return scheme + authority + rest.front() + QStringLiteral("…") + masked(rest);
}

} // namespace

QString withoutAddresses(const QString &text)
{
    QString result = replaceAddresses(text, [](const QString &) { return QString(); });
    // Text without an address is returned untouched, its spacing included.
    if (result == text)
        return text;
    static const QRegularExpression emptyPairs(QStringLiteral(R"(\(\s*\)|\[\s*\]|<\s*>|"\s*"|'\s*')"));
    static const QRegularExpression spaceRuns(QStringLiteral("[ \\t]{2,}"));
    static const QRegularExpression spaceBeforePunctuation(QStringLiteral("[ \\t]+([.,;:!?)\\]])"));
    static const QRegularExpression danglingEnd(QStringLiteral("[\\s:]+$"));
    // The order matters, as each step can leave work for the next. With X for an address, "No
    // answer from (X) , code 5: X" loses the empty brackets, then the double space they leave,
    // then the space before the comma, and last the dangling colon: "No answer from, code 5".
    result.replace(emptyPairs, QString());
    result.replace(spaceRuns, QStringLiteral(" "));
    result.replace(spaceBeforePunctuation, QStringLiteral("\\1"));
    result.replace(danglingEnd, QString());
    return result.trimmed();
}

QString withMaskedAddresses(const QString &text)
{
    return replaceAddresses(text, maskAddress);
}
