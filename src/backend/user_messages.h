#pragma once

#include <QString>

#include <exception>

// Marker texts that the classifiers below look for. Code that raises these failures builds its
// text from the same constants, so the two can never drift apart.
// The exception type name by which the platform layer reports a missing native plug-in.
inline constexpr char kMissingPluginMarker[] = "MissingPluginException";
// The libmpv backend's own name, as its initialisation errors spell it, and their marker
// ("LibmpvVideoBackend not initialized: ...").
inline constexpr char kLibmpvBackendName[] = "LibmpvVideoBackend";
inline constexpr char kNotInitializedMarker[] = "not initialized";

// The one-line message shown to the student for any failure.
QString userMessageFor(const std::exception &error);
QString userMessageForText(const QString &text);

// The account is signed in on another device.
bool isKickedText(const QString &message);
// The student has to sign in again (kicked, expired session, no permission).
bool needsSignInAgainText(const QString &message);
// The video component is missing or could not start on this platform.
bool isUnsupportedPlayerText(const QString &message);
// A report endpoint's answer that says the session was taken over.
bool isKickedReport(const QString &body, int status);
