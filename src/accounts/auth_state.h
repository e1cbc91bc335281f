#pragma once

#include "user_session.h"

#include <QString>

#include <optional>
#include <variant>

// The states of the authentication flow: immutable values, compared by value.
struct AuthInitial {
    bool operator==(const AuthInitial &) const = default;
};
// A restore, a sign-in or an explicit sign-out is running.
struct AuthLoading {
    bool operator==(const AuthLoading &) const = default;
};
struct Authenticated {
    UserSession session;
    bool operator==(const Authenticated &) const = default;
};
// The account was signed in on another device.
struct SessionKicked {
    QString message;
    bool operator==(const SessionKicked &) const = default;
};
// Signed out; a non-empty message is shown on the login page.
struct Unauthenticated {
    std::optional<QString> message;
    bool operator==(const Unauthenticated &) const = default;
};

using AuthState = std::variant<AuthInitial, AuthLoading, Authenticated, SessionKicked, Unauthenticated>;

// The events the flow handles.
struct AppStarted {};
struct SignInRequested {
    QString userName; // as typed
    QString password; // as typed
    bool remember = false;
};
struct SignOutRequested {};
struct KickDetected {
    QString message;
};
struct KickAcknowledged {};

using AuthEvent = std::variant<AppStarted, SignInRequested, SignOutRequested, KickDetected, KickAcknowledged>;
