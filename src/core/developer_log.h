#pragma once

#include <QString>
#include <QtGlobal>

// The developer log: every Qt message goes to standard error as one plain line, without category
// or level decoration. Writers start their lines with their class name and ": ", e.g.
// "PreferenceStore: ...", so the log reads the same whichever subsystem wrote it.
void installDeveloperLog();

// The line written for one message (no trailing newline).
QString developerLogLine(QtMsgType type, const QString &message);
