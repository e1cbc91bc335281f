#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>
#include <optional>
#include <utility>

typedef struct _SoupMessageHeaders SoupMessageHeaders;

// The head of an answer as libsoup read it, and what the platform player's HTTP client makes of
// it: a body to read (of a known length or not), a redirect to follow, a status that fails the
// request, or an answer refused because its framing is ambiguous. libsoup frames the body
// itself, but lets the last of two differing lengths win and keeps a length beside a transfer
// coding; both are refused here, so that no byte of one answer is read as part of another.
struct HttpAnswer
{
    struct Verdict
    {
        enum class Kind { body, redirect, status, refused };
        Kind kind = Kind::refused;
        std::optional<qint64> length; // of a body, when the answer gave it
        QUrl next; // of a redirect
        QByteArray text; // English, for the developer log; never an address
    };

    int status = 0;
    QList<std::pair<QByteArray, QByteArray>> fields; // in the order received, repeated names kept

    static HttpAnswer fromSoup(int status, SoupMessageHeaders *headers);

    // What to do with this answer to a GET of `requested` (http or https).
    Verdict judge(const QUrl &requested) const;

    // The reason phrase of a failing status, for the log and the player's error text.
    static QByteArray reasonOf(int status);
};
