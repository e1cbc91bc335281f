#pragma once

// The player's route "/player". It needs the playback and course rows of the service table.
void registerPlaybackRoutes();
