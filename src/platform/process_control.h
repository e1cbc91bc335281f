#pragma once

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
// returns `code`; requestClose closes every top-level window.
class QtProcessControl : public ProcessControl
{
public:
    void exitProcess(int code) override;
    void requestClose() override;
};

// Ends the application with code 0, or, where the platform does not let it end that way, asks
// it to close; throws only when both are refused.
void exitOrRequestClose(ProcessControl &process);
