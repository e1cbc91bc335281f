#pragma once

#include "playback/video/stream_headers.h"

// Stream headers go out one line each on every media request; a line break or an empty or
// colon-bearing name would smuggle in further headers. Throws VideoArgumentError on `headers`.
void checkStreamHeaders(const StreamHeaders &headers);
