#pragma once

// Started under a debugger without a parent console: opens a console of its own and points the
// C and C++ standard output and error streams, and the engine's, at it.
void createAndAttachConsole();
