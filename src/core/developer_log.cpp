#include "developer_log.h"

#include <cstdio>
#include <cstdlib>

namespace {

void writeLine(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    const QByteArray line = developerLogLine(type, message).toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
    if (type == QtFatalMsg)
        std::abort();
}

} // namespace

QString developerLogLine(QtMsgType, const QString &message)
{
    // One entry per line: a message that spans lines keeps its lines but gains no decoration.
    QString line = message;
    while (line.endsWith(QLatin1Char('\n')))
        line.chop(1);
    return line;
}

void installDeveloperLog()
{
    qInstallMessageHandler(writeLine);
}
