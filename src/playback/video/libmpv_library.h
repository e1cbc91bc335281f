#pragma once

#include <QString>

// Opens libmpv by its versioned file name the first time a player needs it, and takes its
// functions (see libmpv_api.h). Once per process: later calls give the first call's answer.
namespace LibmpvLibrary {

// "libmpv.so.2" here: the major version of the client API this program is built for.
QString defaultFileName();
// The file to open instead; only before the first open (tests that need a missing library).
void setFileName(const QString &fileName);
// "" when libmpv is open and speaks the client API this program needs; otherwise why not.
QString open();
bool isOpen();

} // namespace LibmpvLibrary
