#pragma once

#include <QString>

// A reset code the service has just sent: to which address, how long it stays valid and how
// soon another may be asked for.
struct CodeIssue {
    QString email; // normalised: trimmed, lower-case
    int expiresInSeconds = 300;
    int resendAfterSeconds = 60;

    bool operator==(const CodeIssue &) const = default;
};
