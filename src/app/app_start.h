#pragma once

#include <QCoroTask>
#include <QElapsedTimer>

class QQmlApplicationEngine;
class QQuickWindow;

// The start-up sequence, shared by runApp and the embedding interface.

// Before the QGuiApplication exists: the developer log and the scene-graph choice.
void prepareApplicationProcess();

// Right after the QGuiApplication: locale, names, the confirmed scene graph and the style.
void configureApplication();

// Steps 2 to 5: video backend, configuration, services, and the shell loaded into `engine`.
// Completes with the shell's window, or nullptr after a failure (written to the developer log).
QCoro::Task<QQuickWindow *> startApplication(QQmlApplicationEngine *engine, QElapsedTimer clock);
