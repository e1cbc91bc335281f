/*
 * Holds the appearance mode and turns it, together with the desktop's preference, into the
 * brightness in effect. A choice enters through setMode(), which publishes it, saves it and
 * publishes the outcome; publish() compares old and new state and emits only the signals whose
 * values changed. Desktop changes arrive separately through SystemColorScheme::darkChanged(). Both
 * paths share m_lastDark, the brightness last announced, to tell whether it really changed.
 */
#include "theme_controller.h"

#include "appearance_root.h"
#include "apply_theme_choice.h"
#include "system_color_scheme.h"
#include "theme_preference_store.h"

#include "core/qml_instance.h"

ThemeController::ThemeController(std::shared_ptr<ThemePreferenceStore> store, SystemColorScheme *system,
                                 QObject *parent)
    : QObject(parent), m_store(std::move(store)), m_system(system)
{
    m_state.mode = m_store ? m_store->read() : ThemePreference::system;
    // Set before connecting, so the first desktop change is compared with the brightness at
    // start-up.
    m_lastDark = dark();
    if (m_system) {
        connect(m_system, &SystemColorScheme::darkChanged, this, [this] {
            const bool now = dark();
            if (now != m_lastDark) {
                m_lastDark = now;
                emit darkChanged();
                emit toggleTooltipChanged();
            } else {
                // With a fixed mode dark() stays put, but the systemDark property shares this
                // notify signal and its bindings must be re-read.
                emit darkChanged(); // systemDark itself changed
            }
        });
    }
}

bool ThemeController::systemDark() const
{
    // m_system is a QPointer: once the scheme object is destroyed, automatic mode counts as light.
    return m_system && m_system->dark();
}

bool ThemeController::dark() const
{
    switch (m_state.mode) {
    case ThemePreference::dark:
        return true;
    case ThemePreference::light:
        return false;
    case ThemePreference::system:
        break;
    }
    return systemDark();
}

QString ThemeController::modeLabel() const
{
    return labelFor(mode());
}

QString ThemeController::modeDescription() const
{
    return descriptionFor(mode());
}

ThemeController::Mode ThemeController::toggleTarget() const
{
    return dark() ? Light : Dark;
}

// In automatic mode on a light desktop this reads "Giao diện: Tự động. Chuyển sang Tối.", so the
// text depends on both the mode and the brightness.
QString ThemeController::toggleTooltip() const
{
    return QStringLiteral("Giao diện: ") + modeLabel() + QStringLiteral(". Chuyển sang ") + labelFor(toggleTarget())
        + QStringLiteral(".");
}

QString ThemeController::labelFor(Mode mode) const
{
    // The cast goes by number, so Mode and ThemePreference must keep the same values.
    return themePreferenceLabel(ThemePreference(mode));
}

QString ThemeController::descriptionFor(Mode mode) const
{
    switch (mode) {
    case Dark:
        return QStringLiteral("Luôn sử dụng giao diện tối");
    case Light:
        return QStringLiteral("Luôn sử dụng giao diện sáng");
    case System:
        break;
    }
    return QStringLiteral("Theo cài đặt giao diện của thiết bị");
}

bool ThemeController::setMode(Mode mode)
{
    // Signal handlers run inside publish(), so one that calls setMode() again during a save is
    // turned away here.
    if (m_state.saving)
        return false;
    const auto wanted = ThemePreference(mode);
    if (wanted == m_state.mode)
        return true;
    const ThemePreference previous = m_state.mode;
    publish({wanted, true}); // the new appearance shows at once
    const bool saved = m_store && m_store->save(wanted);
    // A failed save, or having no store, brings the previous mode back. From automatic to dark,
    // the states are {dark, saving}, then {dark, idle} on success or {system, idle} on failure.
    if (!m_closed)
        publish({saved ? wanted : previous, false});
    return saved;
}

bool ThemeController::applyChoice(QObject *control, Mode mode)
{
    return applyThemeChoice(control, *this, mode);
}

void ThemeController::publish(ThemeModeState state)
{
    if (state == m_state)
        return;
    const ThemeModeState before = m_state;
    // Assigned before the first signal, so every handler already reads the new values.
    m_state = state;
    emit stateChanged(m_state);
    if (before.mode != m_state.mode)
        emit modeChanged();
    if (before.saving != m_state.saving)
        emit savingChanged();
    const bool now = dark();
    if (now != m_lastDark) {
        m_lastDark = now;
        emit darkChanged();
    }
    // Tied to the mode, not the brightness: going from automatic to light on a light desktop
    // leaves dark() alone but changes the label in the text.
    if (before.mode != m_state.mode)
        emit toggleTooltipChanged();
}

ThemeController *ThemeController::create(QQmlEngine *, QJSEngine *)
{
    return qmlInstance(rootThemeController());
}
