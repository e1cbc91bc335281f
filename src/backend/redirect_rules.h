#pragma once

#include <QUrl>

// The rules every channel applies to where a request goes next, one copy for all of them.

// 301, 302, 303, 307 and 308: the statuses whose Location is followed.
bool isHttpRedirect(int status);
// Same scheme, host and port (a missing port counts as the scheme's own).
bool isSameOrigin(const QUrl &a, const QUrl &b);
// A redirect from `from` may go to `to`: an http or https address with a host, never from https
// to plain http.
bool isAllowedRedirect(const QUrl &from, const QUrl &to);
