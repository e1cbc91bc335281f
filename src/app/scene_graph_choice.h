#pragma once

// Picks the Qt Quick scene graph once per run, before the first window: software where the
// machine only has a software rasteriser (cheaper there), OpenGL where it has real hardware.
void chooseSceneGraph();
