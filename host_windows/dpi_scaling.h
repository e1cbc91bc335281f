#pragma once

// Logical pixels to physical ones on a monitor of the given DPI: scale = dpi / 96, and the
// product truncated to whole pixels (10 at 120 DPI is 12, not 13).
constexpr int scaleForDpi(int logical, unsigned dpi)
{
    return static_cast<int>(logical * (static_cast<double>(dpi) / 96.0));
}
