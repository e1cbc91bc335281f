#pragma once

#if defined(_WIN32)
#define ZXR_APP_EXPORT __declspec(dllexport)
#else
#define ZXR_APP_EXPORT __attribute__((visibility("default")))
#endif

// The application's one entry: runs the start-up sequence and the event loop; returns the exit code.
ZXR_APP_EXPORT int runApp(int argc, char **argv);
