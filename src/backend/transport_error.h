#pragma once

#include "core/app_error.h"

#include <QString>

#include <optional>

// Why a request got no usable answer.
enum class TransportErrorKind {
    connectTimeout,
    sendTimeout,
    receiveTimeout,
    badCertificate,
    badResponse,
    cancelled,
    connectionError,
    other,
};

// The kind as written in messages ("receiveTimeout", "connectionError", ...).
QString transportErrorKindName(TransportErrorKind kind);

// What the server did send when the answer was unusable (a status of 500 or more).
struct TransportResponse {
    int status = 0;
    QString body;

    bool operator==(const TransportResponse &) const = default;
};

// A request that got no answer: the network failed, the server was silent for too long, or it
// answered with a server error. Text form: "TransportError(<kind>)" followed by ": <message>"
// when there is one.
class TransportError : public AppError
{
public:
    explicit TransportError(TransportErrorKind kind, std::optional<QString> message = std::nullopt,
                            std::optional<TransportResponse> response = std::nullopt);

    TransportErrorKind kind() const { return m_kind; }
    // The low-level detail, when the channel has one (hides AppError::message, the text form).
    const std::optional<QString> &message() const { return m_detail; }
    const std::optional<TransportResponse> &response() const { return m_response; }

private:
    static QString textFor(TransportErrorKind kind, const std::optional<QString> &message,
                           const std::optional<TransportResponse> &response);

    TransportErrorKind m_kind;
    std::optional<QString> m_detail;
    std::optional<TransportResponse> m_response;
};
