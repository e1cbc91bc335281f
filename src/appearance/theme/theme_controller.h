#pragma once

#include "theme_mode_state.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QJSEngine;
class QQmlEngine;

class SystemColorScheme;
class ThemePreferenceStore;

// The appearance mode for the whole run (a root state holder above AppShell). Reads the stored
// choice once when created; setMode() shows the new mode at once, saves it and falls back to the
// previous one when the save fails. `dark` is the brightness in effect, which is what the
// palettes follow: in automatic mode it is the desktop's.
class ThemeController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(Mode mode READ mode NOTIFY modeChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)
    Q_PROPERTY(bool systemDark READ systemDark NOTIFY darkChanged)
    Q_PROPERTY(QString modeLabel READ modeLabel NOTIFY modeChanged)
    Q_PROPERTY(QString modeDescription READ modeDescription NOTIFY modeChanged)
    Q_PROPERTY(Mode toggleTarget READ toggleTarget NOTIFY darkChanged)
    Q_PROPERTY(QString toggleTooltip READ toggleTooltip NOTIFY toggleTooltipChanged)

public:
    // Same order as ThemePreference.
    enum Mode { System = 0, Light = 1, Dark = 2 };
    Q_ENUM(Mode)

    ThemeController(std::shared_ptr<ThemePreferenceStore> store, SystemColorScheme *system,
                    QObject *parent = nullptr);
    // QML's singleton "ThemeController" is the run's root controller (rootThemeController()).
    static ThemeController *create(QQmlEngine *, QJSEngine *);

    ThemeModeState state() const { return m_state; }
    Mode mode() const { return Mode(m_state.mode); }
    bool saving() const { return m_state.saving; }
    bool systemDark() const;
    bool dark() const;
    QString modeLabel() const;
    QString modeDescription() const;
    // The header button's target: the opposite of the brightness in effect (never automatic).
    Mode toggleTarget() const;
    QString toggleTooltip() const;

    Q_INVOKABLE QString labelFor(Mode mode) const;
    Q_INVOKABLE QString descriptionFor(Mode mode) const;

    // True when `mode` is in force and saved. Refused (false) while a save runs.
    Q_INVOKABLE bool setMode(Mode mode);
    // The controls' entry: setMode, and on failure the notice when `control` is still on screen.
    Q_INVOKABLE bool applyChoice(QObject *control, Mode mode);

    // After close() the controller publishes no more states.
    void close() { m_closed = true; }

signals:
    void stateChanged(const ThemeModeState &state);
    void modeChanged();
    void savingChanged();
    void darkChanged();
    void toggleTooltipChanged();

private:
    void publish(ThemeModeState state);

    std::shared_ptr<ThemePreferenceStore> m_store;
    QPointer<SystemColorScheme> m_system;
    ThemeModeState m_state;
    bool m_lastDark = false;
    bool m_closed = false;
};
