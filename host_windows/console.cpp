/*
 * Nothing is redirected unless a new console was allocated; the C++ and engine streams are
 * resynchronised last, after stdout and stderr are reopened.
 */
#include "console.h"

#include "zxr_embedding.h"

#include <windows.h>

#include <cstdio>
#include <io.h>
#include <iostream>

void createAndAttachConsole()
{
    if (!AllocConsole())
        return;
    FILE *unused = nullptr;
    if (freopen_s(&unused, "CONOUT$", "w", stdout))
        _dup2(_fileno(stdout), 1);
    if (freopen_s(&unused, "CONOUT$", "w", stderr))
        _dup2(_fileno(stdout), 2);
    std::ios::sync_with_stdio();
    zxr_resync_output_streams();
}
