#pragma once

#include "theme_preference.h"

#include <memory>

class PreferenceStore;

// The appearance choice in the preference store. The current key holds the name; the older
// flag key (true = dark, false = light) is only read when the current key holds nothing valid,
// and is dropped after every successful save.
class ThemePreferenceStore
{
public:
    static constexpr const char *kModeKey = "appearance.theme_mode";
    static constexpr const char *kLegacyDarkKey = "appearance.dark_mode";

    explicit ThemePreferenceStore(std::shared_ptr<PreferenceStore> store);

    // Never fails: anything unreadable means automatic.
    ThemePreference read() const;
    // True when the choice reached the store.
    bool save(ThemePreference preference);

private:
    std::shared_ptr<PreferenceStore> m_store;
};
