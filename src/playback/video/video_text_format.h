#pragma once

#include <QString>
#include <chrono>

// Texts of the controller's messages, written the same way everywhere.

// hours:minutes:seconds with six decimals: 0:00:12.000000, 0:01:23.500000.
QString formatVideoDuration(std::chrono::microseconds duration);

// Shortest text that reads back as the same double; whole values keep one decimal (150.0).
QString formatVideoNumber(double value);

// A seek target in seconds with exactly four decimals (83.5 s -> "83.5000").
QString formatSeekSeconds(std::chrono::microseconds target);
