#pragma once

// The check programs' report: one line per check, "ok ..." or "FAIL ...", and the number of
// failed checks as the exit code.
#include <cstdio>
#include <string>

inline int g_failures = 0;

inline void check(bool good, const char *what, const std::string &detail = {})
{
    std::printf("%s %s%s%s\n", good ? "ok" : "FAIL", what, detail.empty() ? "" : ": ", detail.c_str());
    if (!good)
        ++g_failures;
}
