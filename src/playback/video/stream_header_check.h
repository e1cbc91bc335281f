#pragma once

#include "playback/video/stream_headers.h"

// Stream headers go out as header lines on every media request; a line break or a NUL in a cookie,
// the referer or the User-Agent would smuggle in further headers, and a cookie name must be a
// token. Throws VideoArgumentError on `headers`.
void checkStreamHeaders(const StreamHeaders &headers);
