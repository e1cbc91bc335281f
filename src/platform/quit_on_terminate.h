#pragma once

// SIGTERM, SIGINT and SIGHUP end the event loop the ordinary way, as closing the window does, so
// the app saves what it saves on quitting (window place, watch progress) instead of dying mid-write.
// Call once, after the application object exists. No effect on Windows.
void quitOnTerminateSignals();
