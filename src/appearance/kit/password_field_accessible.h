#pragma once

// Qt 6.4 hands the typed text of a password field to accessibility clients (its Value is the
// item's `text`). Fields marked `zxrSecretField: true` get an interface of ours that reports
// what is on screen instead (the mask while hidden). Call once Qt Quick's module has loaded.
void installPasswordFieldAccessibility();
