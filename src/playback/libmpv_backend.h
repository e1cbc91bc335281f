#pragma once

#include <QString>

// Start-up step of the libmpv backend: checks once that libmpv can be loaded and started.
// A second call does nothing. On failure it prints a banner to stderr and throws.
void initializeLibmpvBackend();
bool isLibmpvBackendInitialized();

// Text of a failure to bring libmpv up; recognised by the player's error classification as
// "video player not supported".
QString libmpvNotInitializedText(const QString &detail);
