#pragma once

#include "backend/media_headers.h"

// What every request of a stream (the playlist, each segment, each redirect hop) carries, decided
// per request: one type from the resolver that builds it to the backend that sends it.
using StreamHeaders = MediaHeaders;
