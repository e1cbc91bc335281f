#pragma once

#include <QString>

// The one user-agent of the app: a mobile browser, so the web site serves its mobile pages.
// Sent on the API channel, the web channel and with every media request.
inline QString clientUserAgent()
{
    return QStringLiteral("Mozilla/5.0 (Linux; Android 13; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) "
                          "Chrome/120.0.0.0 Mobile Safari/537.36 ZXRMobile/1.0");
}
