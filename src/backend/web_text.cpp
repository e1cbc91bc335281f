/*
 * Turns texts from the site's pages into plain text and full addresses, without keeping any state.
 */
#include "web_text.h"

QString decodeHtmlEntities(QString text)
{
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&#039;"), QLatin1String("'"));
    text.replace(QLatin1String("&#39;"), QLatin1String("'"));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

QString resolveWebUrl(const QString &path, const QString &webBaseUrl)
{
    const QString trimmed = path.trimmed();
    // Trimming comes first, so a path of blanks alone also gives an empty result instead of the
    // bare root.
    if (trimmed.isEmpty())
        return {};
    if (trimmed.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || trimmed.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return trimmed;
    QString root = webBaseUrl;
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    if (trimmed.startsWith(QLatin1Char('/')))
        return root + trimmed;
    // With root "R//" and path "a/b" the loop leaves "R", and the result is "R/a/b".
    return root + QLatin1Char('/') + trimmed;
}
