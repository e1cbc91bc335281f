/*
 * Reads and writes the appearance choice, and moves users of the older dark flag over to the named
 * key. read() tries the current key, then the flag, then settles for automatic; save() writes the
 * current key first and only then drops the flag.
 */
#include "theme_preference_store.h"

#include "platform/preference_store.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcThemeStore, "zxr.appearance.store")

ThemePreferenceStore::ThemePreferenceStore(std::shared_ptr<PreferenceStore> store) : m_store(std::move(store)) {}

ThemePreference ThemePreferenceStore::read() const
{
    if (!m_store)
        return ThemePreference::system;
    try {
        const QString modeKey = QString::fromLatin1(kModeKey);
        const QString legacyKey = QString::fromLatin1(kLegacyDarkKey);
        // An unknown name doesn't end the search: with "Dark" stored here (the match is
        // case-sensitive) and the older flag true, the result is still dark.
        if (const auto name = m_store->getString(modeKey)) {
            if (const auto preference = themePreferenceFromName(*name))
                return *preference;
        }
        if (!m_store->contains(legacyKey))
            return ThemePreference::system;
        const auto dark = m_store->getBool(legacyKey);
        if (!dark)
            return ThemePreference::system; // present but not a flag
        return *dark ? ThemePreference::dark : ThemePreference::light;
    } catch (const std::exception &error) {
        qCWarning(lcThemeStore).noquote() << "ThemePreferenceStore: read failed:" << error.what();
        return ThemePreference::system;
    }
}

bool ThemePreferenceStore::save(ThemePreference preference)
{
    if (!m_store)
        return false;
    try {
        // Leaving here keeps the older flag in place, so a failed write doesn't lose the earlier
        // choice.
        if (!m_store->setString(QString::fromLatin1(kModeKey), themePreferenceName(preference)))
            return false;
    } catch (const std::exception &error) {
        qCWarning(lcThemeStore).noquote() << "ThemePreferenceStore: save failed:" << error.what();
        return false;
    }
    // A failed removal doesn't make the save fail, because read() looks at the name just written
    // before it looks at the flag.
    try {
        m_store->remove(QString::fromLatin1(kLegacyDarkKey));
    } catch (...) {
        // The older key only matters while the current one is unreadable; it no longer is.
    }
    return true;
}
