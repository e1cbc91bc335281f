#pragma once

#include <QString>

// Picks the Qt Quick scene graph once per run, before the first window: software where the
// machine only has a software rasteriser (cheaper there, video included), OpenGL where it has
// real hardware. chooseSceneGraph() runs before the QGuiApplication and settles every cheap
// case; confirmSceneGraphChoice() runs right after it and, only when still undecided, asks
// OpenGL for its renderer (once: the answer is cached for later runs).
void chooseSceneGraph();
void confirmSceneGraphChoice();

// True for the renderer names of software rasterisers (llvmpipe, softpipe, swrast, ...).
bool isSoftwareRendererName(const QString &renderer);
