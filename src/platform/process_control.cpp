#include "process_control.h"

#include "core/app_error.h"

#include <QGuiApplication>
#include <QWindow>

void QtProcessControl::exitProcess(int code)
{
    if (!QCoreApplication::instance())
        throw AppError(QStringLiteral("no application to end"));
    QCoreApplication::exit(code);
}

void QtProcessControl::requestClose()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        throw AppError(QStringLiteral("no windows to close"));
    const auto windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows)
        window->close();
}
