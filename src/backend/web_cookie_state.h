#pragma once

#include <QString>

#include <optional>

// What the jar holds of the web session: the PHP session cookie and the two sign-in cookies.
struct WebCookieState {
    bool hasSessionCookie = false;
    std::optional<QString> sessionCookie;
    std::optional<QString> ckid;
    std::optional<QString> tkli;

    bool operator==(const WebCookieState &) const = default;
};
