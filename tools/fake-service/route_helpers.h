/*
 * Turns httplib requests into Qt values and Qt values into complete httplib responses, so that
 * route code can work in QString and QJsonObject. The readers take fields, cookies, JSON bodies
 * and regex groups from a request and hand back null or empty values instead of failing. The
 * senders set status, body and content type together, so a handler should call one of them last.
 * Nothing here keeps state.
 */
#pragma once

#include <httplib.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QUrlQuery>

// Small helpers shared by the domain route files.
namespace fake {

// Has no trailing slash, so a path appended to it must begin with one.
inline const char *const kApi = "/ostrevan/api";

inline QString qs(const std::string &text)
{
    return QString::fromStdString(text);
}

// Group 0 is the whole matched path and 1 the first parenthesised part; a group past the end gives
// a null QString.
inline QString match(const httplib::Request &request, int group)
{
    return group < int(request.matches.size()) ? qs(request.matches[group].str()) : QString();
}

inline void sendJson(httplib::Response &response, const QJsonObject &object, int status = 200)
{
    response.status = status;
    response.set_content(QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString(), "application/json; charset=utf-8");
}

inline void sendJson(httplib::Response &response, const QJsonArray &array, int status = 200)
{
    response.status = status;
    response.set_content(QJsonDocument(array).toJson(QJsonDocument::Compact).toStdString(), "application/json; charset=utf-8");
}

inline void sendHtml(httplib::Response &response, const QString &html, int status = 200)
{
    response.status = status;
    response.set_content(html.toStdString(), "text/html; charset=utf-8");
}

inline void sendText(httplib::Response &response, const QString &text, int status = 200)
{
    response.status = status;
    response.set_content(text.toStdString(), "text/plain; charset=utf-8");
}

// A form field from the url-encoded body (or the query), absent as a null QString.
inline QString formField(const httplib::Request &request, const char *name)
{
    if (request.has_param(name))
        return qs(request.get_param_value(name));
    // Reached when httplib parsed no such parameter. A plus must become %20 before parsing because
    // QUrlQuery leaves it alone: a+b%2Bc becomes a%20b%2Bc and decodes to "a b+c". Replacing after
    // decoding would also destroy the real plus.
    QString body = QString::fromUtf8(request.body.data(), qsizetype(request.body.size()));
    body.replace(QLatin1Char('+'), QStringLiteral("%20"));
    const QUrlQuery query(body);
    if (!query.hasQueryItem(QLatin1String(name)))
        return {};
    return query.queryItemValue(QLatin1String(name), QUrl::FullyDecoded);
}

// The body of a /__fake/ control request as a JSON object (empty when none or not JSON).
inline QJsonObject controlBody(const httplib::Request &request)
{
    // An array body also yields an empty object, so callers then see their default values.
    return QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
}

inline QString cookieValue(const httplib::Request &request, const QString &name)
{
    const QString header = qs(request.get_header_value("Cookie"));
    QString found;
    // The loop doesn't stop at a hit, so the last duplicate wins: "sid=1; SID=2" gives 2 for sid.
    // Splitting at the first equals sign keeps later ones inside the value.
    for (const QString &part : header.split(QLatin1Char(';'))) {
        const int eq = part.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        if (part.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            found = part.mid(eq + 1).trimmed();
    }
    return found;
}

inline void setCookie(httplib::Response &response, const QString &name, const QString &value, bool httpOnly = true)
{
    QString line = name + QLatin1Char('=') + value + QStringLiteral("; path=/");
    if (httpOnly)
        line += QStringLiteral("; HttpOnly");
    response.set_header("Set-Cookie", line.toStdString());
}

inline void redirect(httplib::Response &response, const char *location)
{
    response.status = 302;
    response.set_header("Location", location);
    response.set_content("", "text/html");
}

inline QString htmlEscape(const QString &text)
{
    QString out;
    out.reserve(text.size() + 16);
    // One pass over the input, so the ampersand of an inserted entity is never escaped again.
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        case '\'': out += QStringLiteral("&#039;"); break;
        default: out += c;
        }
    }
    return out;
}

// Site root as the client reached it, for absolute links in answers.
inline QString webRoot(const httplib::Request &request)
{
    // Host includes a non-default port. The result has no trailing slash.
    return QStringLiteral("http://") + qs(request.get_header_value("Host"));
}

} // namespace fake
