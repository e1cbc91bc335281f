/*
 * Reads the command line before starting anything: when it asks for no run, its texts go to stdout
 * and stderr and its exit code is returned.
 */
#include "app/command_line.h"
#include "app/run_app.h"

#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLineOutcome outcome = readCommandLine(arguments);
    if (!outcome.run) {
        std::fputs(outcome.output.toLocal8Bit().constData(), stdout);
        std::fputs(outcome.error.toLocal8Bit().constData(), stderr);
        return outcome.exitCode;
    }
    return runApp(argc, argv);
}
