#pragma once

// The program's window and the engine folder beside the executable.
#define ZXR_WINDOW_TITLE "ZXR Study"
#define ZXR_WINDOW_ORIGIN_X 10
#define ZXR_WINDOW_ORIGIN_Y 10
#define ZXR_WINDOW_WIDTH 1280
#define ZXR_WINDOW_HEIGHT 720
// Inside "data": the engine's QML modules (qml\) and Qt plug-ins (plugins\).
#define ZXR_ENGINE_ASSETS_DIRECTORY "qt_assets"
