/*
 * Passes addresses to the desktop through QDesktopServices and returns its answer.
 */
#include "url_launcher.h"

#include <QDesktopServices>

bool DesktopUrlLauncher::openExternal(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}
