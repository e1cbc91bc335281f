#pragma once

// The effective DPI of a monitor (an HMONITOR on Windows); 96 where it cannot be asked.
unsigned monitorDpi(void *monitor);
