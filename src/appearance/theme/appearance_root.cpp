#include "appearance_root.h"

#include "app_palette.h"
#include "system_color_scheme.h"
#include "theme_controller.h"
#include "theme_preference_store.h"
#include "core/service_registry.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAppearanceRoot, "zxr.appearance.root")

SystemColorScheme &rootSystemColorScheme()
{
    static auto *system = new SystemColorScheme(SystemColorScheme::Source::Platform);
    return *system;
}

namespace {
std::shared_ptr<ThemePreferenceStore> themeStore()
{
    try {
        return ServiceRegistry::instance().get<ThemePreferenceStore>();
    } catch (const std::exception &error) {
        // Without its store the appearance still works for the run: automatic, saves refused.
        qCWarning(lcAppearanceRoot).noquote() << "ThemeController:" << errorText(error);
        return std::make_shared<ThemePreferenceStore>(nullptr);
    }
}
} // namespace

ThemeController &rootThemeController()
{
    static auto *controller = new ThemeController(themeStore(), &rootSystemColorScheme());
    return *controller;
}

AppPalette &rootAppPalette()
{
    static AppPalette *palette = [] {
        ThemeController &theme = rootThemeController();
        auto *created = new AppPalette(theme.dark());
        // Only the brightness in effect re-themes the pages; a save running does not.
        QObject::connect(&theme, &ThemeController::darkChanged, created, [created, &theme] {
            created->setDark(theme.dark());
        });
        return created;
    }();
    return *palette;
}
