#pragma once

#include <QString>
#include <QStringList>

// What the program's own options ask for, read before any window or display is touched, so
// `--version` and `--help` answer at once even where no display is available.
struct CommandLineOutcome
{
    bool run = true;    // start the app; otherwise print and exit with exitCode
    int exitCode = 0;
    QString output;     // for stdout (help, version)
    QString error;      // for stderr (a usage mistake)
};

// `arguments` is the full argument list, the program name first. Options Qt itself reads
// (-platform, -style, …) are let through for the toolkit.
CommandLineOutcome readCommandLine(const QStringList &arguments);
