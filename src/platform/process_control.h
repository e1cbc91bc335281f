#pragma once

#include <functional>

// Ending the application: at once with an exit code, or by the platform's close request (the
// request that closes the window the normal way). Both may throw when the platform refuses.
class ProcessControl
{
public:
    virtual ~ProcessControl() = default;
    virtual void exitProcess(int code) = 0;
    virtual void requestClose() = 0;
};

// The Qt application's own: exitProcess leaves every running event loop, so the host's run call
// returns `code`; requestClose closes every top-level window. Inside a host program that runs its
// own message loop neither would end anything (no Qt loop runs, and the host's window is not
// Qt's): there both ask the host to close, through the handler the embedding installs.
class QtProcessControl : public ProcessControl
{
public:
    void exitProcess(int code) override;
    void requestClose() override;
};

// Ends the application with code 0, or, where the platform does not let it end that way, asks
// it to close; throws only when both are refused.
void exitOrRequestClose(ProcessControl &process);

// Installed while the application runs inside a host program's message loop: asks the host to
// close its window and end (the process then exits with the host's own code, 0); throws when the
// host cannot be asked. An empty handler uninstalls it.
void setHostCloseHandler(std::function<void()> handler);
