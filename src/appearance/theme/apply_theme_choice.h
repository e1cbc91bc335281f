#pragma once

#include "theme_controller.h"

class QObject;

inline constexpr const char *kThemeSaveFailedMessage = "Không thể lưu giao diện. Vui lòng thử lại.";

// Used by both appearance controls: sets the mode; when that fails and the calling control is
// still on screen, shows the failure notice for 4 seconds.
bool applyThemeChoice(QObject *control, ThemeController &controller, ThemeController::Mode mode);
