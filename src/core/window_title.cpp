/*
 * Tidies a page title for the window and falls back to the app's name when it is blank.
 */
#include "core/window_title.h"

QString WindowTitle::compose(const QString &pageTitle)
{
    QString title = pageTitle.simplified();
    if (title.isEmpty())
        return QString::fromUtf8(kAppName);
    if (title.size() > kMaxLength) {
        // Leaves room for the ellipsis; half a surrogate pair at the cut is dropped too.
        title.truncate(kMaxLength - 1);
        if (title.back().isHighSurrogate())
            title.chop(1);
        title = title.trimmed() + QChar(0x2026);
    }
    return title;
}
