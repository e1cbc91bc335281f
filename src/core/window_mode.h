#pragma once

#include <QObject>
#include <QWindow>
#include <QtQml/qqml.h>

#include <functional>

class QJSEngine;
class QQmlEngine;

// Full screen for the page that asks for it (the player). In the app's own window the window goes
// full screen and back to what it was before. Inside a host program's window (the Windows host)
// the app's view is a child window, which cannot cover the screen by itself: there the host's
// window is asked, through the handler the embedding installs.
class WindowMode : public QObject
{
    Q_OBJECT

public:
    static WindowMode &instance();

    Q_INVOKABLE void setFullScreen(QWindow *window, bool on);

    // Installed while the app runs inside a host program; an empty handler uninstalls it.
    static void setHostFullScreenHandler(std::function<void(bool)> handler);

private:
    std::function<void(bool)> m_host;
    QWindow::Visibility m_before = QWindow::Windowed;
};

// QML's singleton "WindowMode" is the process-wide instance.
struct WindowModeForeign {
    Q_GADGET
    QML_FOREIGN(WindowMode)
    QML_NAMED_ELEMENT(WindowMode)
    QML_SINGLETON

public:
    static WindowMode *create(QQmlEngine *, QJSEngine *);
};
