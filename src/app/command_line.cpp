/*
 * Walks the arguments from left to right and decides whether the program starts, prints a text or
 * refuses. Help, version and the first unrecognised argument each end the walk at once, so
 * whichever stands earliest wins. Toolkit options are stepped over together with their values.
 * Nothing is printed here: texts and exit code go back to the caller in the outcome.
 */
#include "command_line.h"

#include "platform/package_info.h"

#include <QFileInfo>

namespace {

// The toolkit's own options (QGuiApplication takes them out of argv itself).
const QStringList kQtOptionsWithValue = {
    QStringLiteral("platform"), QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
    QStringLiteral("plugin"), QStringLiteral("qmljsdebugger"), QStringLiteral("qwindowgeometry"),
    QStringLiteral("geometry"), QStringLiteral("qwindowtitle"), QStringLiteral("title"),
    QStringLiteral("qwindowicon"), QStringLiteral("icon"), QStringLiteral("display"),
    QStringLiteral("style"), QStringLiteral("stylesheet"), QStringLiteral("session"),
    QStringLiteral("name"), QStringLiteral("scenegraph")};
// These stand alone. A flag listed among the options with a value would swallow the argument after
// it.
const QStringList kQtFlags = {QStringLiteral("reverse"), QStringLiteral("nograb"), QStringLiteral("dograb"),
                              QStringLiteral("sync"), QStringLiteral("widgetcount")};

QString helpText(const QString &program)
{
    return QStringLiteral("Usage: %1 [option]\n"
                          "ZXR Study: các khóa học video của bạn trên máy tính.\n"
                          "Your ZXR Study video courses on the desktop.\n"
                          "\n"
                          "Options:\n"
                          "  -h, --help     Show this help and exit.\n"
                          "  -v, --version  Show the version and exit.\n"
                          "\n"
                          "Qt's own options (-platform, -style, …) are accepted as well.\n")
        .arg(program);
}

// As the version footer shows it: "1.0.0+7".
QString versionText()
{
    const PackageInfo info = buildPackageInfo();
    return info.buildNumber.isEmpty() ? info.version : info.version + QLatin1Char('+') + info.buildNumber;
}

} // namespace

CommandLineOutcome readCommandLine(const QStringList &arguments)
{
    // An empty list is possible, so the name has a fallback. Otherwise the folder part is dropped:
    // "/opt/bin/app" gives "app".
    const QString program = arguments.isEmpty() ? QStringLiteral("zxrstudy")
                                                : QFileInfo(arguments.first()).fileName();
    CommandLineOutcome outcome;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            return {false, 0, helpText(program), {}};
        }
        if (arg == QLatin1String("-v") || arg == QLatin1String("--version")) {
            return {false, 0, QStringLiteral("ZXR Study %1\n").arg(versionText()), {}};
        }
        // One or two leading dashes are accepted alike. An empty name afterwards marks a plain
        // word, or a lone "-" or "--", and leads to the "unexpected argument" message.
        QString name = arg;
        if (name.startsWith(QLatin1String("--")))
            name.remove(0, 2);
        else if (name.startsWith(QLatin1Char('-')))
            name.remove(0, 1);
        else
            name.clear();
        // The part before the first '=' is what the tables hold: "style=a=b" gives "style".
        const QString bare = name.section(QLatin1Char('='), 0, 0);
        if (!name.isEmpty() && kQtFlags.contains(bare))
            continue;
        if (!name.isEmpty() && kQtOptionsWithValue.contains(bare)) {
            // With "-style Fusion --help", i moves from 1 to 2 here and the loop then goes to 3,
            // where help is found. "-style=Fusion" takes a single place. When the value is absent
            // at the end of the list, the loop simply ends and the app runs.
            if (!name.contains(QLatin1Char('=')))
                ++i; // its value
            continue;
        }
        const QString what = name.isEmpty() ? QStringLiteral("unexpected argument '%1'").arg(arg)
                                             : QStringLiteral("unknown option '%1'").arg(arg);
        return {false, 2, {},
                QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n").arg(program, what)};
    }
    return outcome;
}
