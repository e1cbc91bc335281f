#pragma once

#include "engine_project.h"
#include "win32_window.h"
#include "zxr_embedding.h"

// The top-level window that hosts the engine's view as its only child.
class EngineWindow : public Win32Window
{
public:
    explicit EngineWindow(const EngineProject &project);
    ~EngineWindow() override;

protected:
    LRESULT handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept override;
    bool onCreated() override;
    void onDestroyed() override;

private:
    EngineProject m_project;
    ZxrViewController *m_controller = nullptr;
};
