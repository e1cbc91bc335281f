/*
 * Sends both ways of ending the application to one process-wide handler while one is installed,
 * and to Qt otherwise. A refusal is an exception, which exitOrRequestClose turns into a second
 * attempt.
 */
#include "process_control.h"

#include "core/app_error.h"

#include <QGuiApplication>
#include <QWindow>

namespace {

std::function<void()> &hostCloseHandler()
{
    static std::function<void()> handler;
    return handler;
}

} // namespace

void setHostCloseHandler(std::function<void()> handler)
{
    hostCloseHandler() = std::move(handler);
}

void QtProcessControl::exitProcess(int code)
{
    // `code` goes unused on this path, since the handler takes no argument.
    if (hostCloseHandler()) {
        hostCloseHandler()();
        return;
    }
    if (!QCoreApplication::instance())
        throw AppError(QStringLiteral("no application to end"));
    QCoreApplication::exit(code);
}

void QtProcessControl::requestClose()
{
    if (hostCloseHandler()) {
        hostCloseHandler()();
        return;
    }
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        throw AppError(QStringLiteral("no windows to close"));
    const auto windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows)
        window->close();
}

void exitOrRequestClose(ProcessControl &process)
{
    try {
        process.exitProcess(0);
        return;
    } catch (...) {
        // The platform does not let us end the process this way: ask it to close the app.
    }
    // Outside the try block, so a refusal here reaches the caller.
    process.requestClose();
}
