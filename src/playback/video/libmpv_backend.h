#pragma once

#include <QString>

// Start-up step of the libmpv backend. It only records that this run plays through libmpv: the
// library itself is opened when the first player needs it (openLibmpvBackend), so a start-up
// neither pays for libmpv's decoders nor fails on a machine without it. A second call does nothing.
void initializeLibmpvBackend();
bool isLibmpvBackendInitialized();

// Opens libmpv for the first player (once per process). "" on success; otherwise the failure's
// text, which the player's error classification reads as "video player not supported", and a
// banner on stderr for whoever looks at the console.
QString openLibmpvBackend();

// Text of a failure to bring libmpv up; recognised by the player's error classification as
// "video player not supported".
QString libmpvNotInitializedText(const QString &detail);
