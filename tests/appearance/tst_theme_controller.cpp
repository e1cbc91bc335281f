/*
 * Runs theme changes through the real chain: ThemeController over ThemePreferenceStore over a
 * preference file in a temporary folder, with desktop brightness set by hand. A change is
 * published at once, then saved, then published again as finished or taken back. Most tests watch
 * that sequence through signal spies and then look at the file or the notice. NoticeCenter is one
 * shared instance, so it is cleared before each test; everything else is built anew.
 */
#include "appearance/theme/app_palette.h"
#include "appearance/theme/system_color_scheme.h"
#include "appearance/theme/theme_controller.h"
#include "appearance/theme/theme_preference_store.h"
#include "core/notice_center.h"
#include "platform/preference_store.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <QCoroTask>

namespace {
const QString kModeKey = QStringLiteral("appearance.theme_mode");
// Holds a flag, where the current key holds a name. It is read when no usable name is stored, and
// a successful save removes it.
const QString kLegacyKey = QStringLiteral("appearance.dark_mode");

// Has to be declared before the controller it makes and so outlive it, because the controller gets
// a bare pointer to `system`. `dir` comes first among the members so that its folder is removed
// last.
struct Fixture {
    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> prefs;
    // Manual leaves brightness to setDark, so results don't depend on the desktop the tests run
    // on.
    SystemColorScheme system{SystemColorScheme::Source::Manual};

    // A real preference file; `writable` false puts it under a regular file so every write fails.
    explicit Fixture(QHash<QString, QVariant> values = {}, bool writable = true)
    {
        QString path = dir.filePath(QStringLiteral("prefs.json"));
        if (!writable) {
            QFile blocker(dir.filePath(QStringLiteral("blocker")));
            blocker.open(QIODevice::WriteOnly);
            path = dir.filePath(QStringLiteral("blocker/prefs.json"));
        }
        // The values go straight into the store without passing through the file. What reload()
        // finds must therefore have been written to disk.
        prefs = std::make_shared<PreferenceStore>(path, std::move(values));
    }

    std::unique_ptr<ThemeController> controller()
    {
        // A second call would give another controller on the same preferences and the same system
        // brightness.
        return std::make_unique<ThemeController>(std::make_shared<ThemePreferenceStore>(prefs), &system);
    }

    std::shared_ptr<PreferenceStore> reload() const
    {
        // Looks at the writable path only, so it is of use just for fixtures made with `writable`
        // true.
        return QCoro::waitFor(PreferenceStore::load(dir.filePath(QStringLiteral("prefs.json"))));
    }
};
} // namespace

class TestThemeController : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and each data row. Without it the notice of one failed save would
    // still be active when the next test expects none.
    void init() { NoticeCenter::instance().dismiss(); }

    void startsWithStoredMode()
    {
        // A stored false is a real choice of Light, not a missing value that would mean following
        // the desktop.
        Fixture f({{kLegacyKey, false}});
        auto theme = f.controller();
        QCOMPARE(theme->mode(), ThemeController::Light);
        QCOMPARE(theme->saving(), false);
        QCOMPARE(theme->dark(), false);
    }

    void successfulChangeShowsAtOnceAndIsStored()
    {
        Fixture f({{kLegacyKey, false}});
        auto theme = f.controller();
        // Attached after construction, so the counts cover only what setMode causes.
        QSignalSpy states(theme.get(), &ThemeController::stateChanged);
        QSignalSpy modes(theme.get(), &ThemeController::modeChanged);

        QVERIFY(theme->setMode(ThemeController::Dark));

        // Both states are there when setMode returns: the caller gets the result of the save, not
        // just of the switch. The first has `saving` true, the second false.
        QCOMPARE(states.size(), 2);
        const auto first = states.at(0).at(0).value<ThemeModeState>();
        const auto second = states.at(1).at(0).value<ThemeModeState>();
        QCOMPARE(first, (ThemeModeState{ThemePreference::dark, true}));
        QCOMPARE(second, (ThemeModeState{ThemePreference::dark, false}));
        // Only the first state changes the mode; the end of the save does not re-theme.
        QCOMPARE(modes.size(), 1);
        QCOMPARE(theme->dark(), true);

        auto stored = f.reload();
        // Read from the file again, since the store in memory could hold the value without having
        // written it.
        QCOMPARE(stored->getString(kModeKey), QStringLiteral("dark"));
        QVERIFY(!stored->contains(kLegacyKey));
        QVERIFY(!NoticeCenter::instance().active());
    }

    void sameModeWritesNothingAndShowsNothing()
    {
        // Unwritable: any write attempt would fail and show the notice.
        Fixture f({{kModeKey, QStringLiteral("light")}}, false);
        auto theme = f.controller();
        QSignalSpy states(theme.get(), &ThemeController::stateChanged);
        // True means the wanted mode is in force, even though nothing was done. A null control is
        // accepted.
        QVERIFY(theme->applyChoice(nullptr, ThemeController::Light));
        QCOMPARE(states.size(), 0);
        QVERIFY(!NoticeCenter::instance().active());
    }

    void failedSaveReturnsToPreviousModeAndShowsNotice()
    {
        Fixture f({{kModeKey, QStringLiteral("light")}}, false);
        auto theme = f.controller();
        QSignalSpy modes(theme.get(), &ThemeController::modeChanged);
        QObject control;
        // A plain QObject with a dynamic "visible" property is enough as the control, since it is
        // looked up by name and no visual item is needed.
        control.setProperty("visible", true);

        QVERIFY(!theme->applyChoice(&control, ThemeController::Dark));

        QCOMPARE(theme->mode(), ThemeController::Light);
        QCOMPARE(theme->saving(), false);
        QCOMPARE(modes.size(), 2); // shown at once, then back
        QVERIFY(NoticeCenter::instance().active());
        QCOMPARE(NoticeCenter::instance().text(), QStringLiteral("Không thể lưu giao diện. Vui lòng thử lại."));
    }

    void failureFromAControlNoLongerOnScreenShowsNothing()
    {
        Fixture f({}, false);
        auto theme = f.controller();
        QObject hidden;
        hidden.setProperty("visible", false);
        // Nothing is stored, so the mode is System and Dark is a real change. The save is tried
        // and fails; the silence comes from the hidden control alone.
        QVERIFY(!theme->applyChoice(&hidden, ThemeController::Dark));
        QVERIFY(!NoticeCenter::instance().active());
    }

    void refusedWhileSaving()
    {
        Fixture f;
        auto theme = f.controller();
        // Starts as true so that the test also fails if the nested call never runs.
        bool inner = true;
        // A second choice arriving while the first is being saved is refused.
        connect(theme.get(), &ThemeController::stateChanged, this, [&](const ThemeModeState &state) {
            // The slot runs directly inside the outer setMode, between its two states. If the
            // nested call were accepted, two saves would overlap and Light could end up as the
            // mode.
            if (state.saving)
                inner = theme->setMode(ThemeController::Light);
        });
        QVERIFY(theme->setMode(ThemeController::Dark));
        QCOMPARE(inner, false);
        QCOMPARE(theme->mode(), ThemeController::Dark);
    }

    // Closing silences the controller but doesn't undo the save: setMode still reports success.
    // `saving` stays true because the state that would clear it is no longer published.
    void closedControllerPublishesNoEndOfSave()
    {
        Fixture f;
        auto theme = f.controller();
        connect(theme.get(), &ThemeController::stateChanged, this, [&](const ThemeModeState &state) {
            if (state.saving)
                theme->close();
        });
        QVERIFY(theme->setMode(ThemeController::Dark));
        QCOMPARE(theme->saving(), true);
    }

    // In automatic mode the toggle leaves for the opposite of what the desktop shows now. With a
    // fixed mode it goes to the opposite of that mode, and the desktop value is set to disagree in
    // order to prove it has no say.
    void headerToggle_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("systemDark");
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("tooltip");

        QTest::newRow("automatic on a dark desktop") << "system" << true << int(ThemeController::Light)
                                                     << "Giao diện: Tự động. Chuyển sang Sáng.";
        QTest::newRow("automatic on a light desktop") << "system" << false << int(ThemeController::Dark)
                                                      << "Giao diện: Tự động. Chuyển sang Tối.";
        QTest::newRow("light") << "light" << true << int(ThemeController::Dark) << "Giao diện: Sáng. Chuyển sang Tối.";
        QTest::newRow("dark") << "dark" << false << int(ThemeController::Light) << "Giao diện: Tối. Chuyển sang Sáng.";
    }

    void headerToggle()
    {
        QFETCH(QString, stored);
        QFETCH(bool, systemDark);
        QFETCH(int, target);
        QFETCH(QString, tooltip);
        Fixture f({{kModeKey, stored}});
        // Set before the controller is made, which must pick up the current brightness and not
        // wait for a change.
        f.system.setDark(systemDark);
        auto theme = f.controller();
        QCOMPARE(int(theme->toggleTarget()), target);
        QCOMPARE(theme->toggleTooltip(), tooltip);
        // The target must be accepted as a choice too, so that what the tooltip promises is what a
        // press does.
        QVERIFY(theme->applyChoice(nullptr, theme->toggleTarget()));
        QCOMPARE(int(theme->mode()), target);
    }

    void automaticFollowsTheDesktopAndOnlyBrightnessRethemes()
    {
        Fixture f;
        auto theme = f.controller();
        AppPalette palette(theme->dark());
        // Without an animation the colour is final as soon as setDark returns, so surface() can be
        // compared at once and one change gives one repaint.
        palette.setAnimationMs(0);
        // The palette is the context object and is destroyed before the controller, which ends the
        // connection before the captured reference goes stale.
        connect(theme.get(), &ThemeController::darkChanged, &palette, [&] { palette.setDark(theme->dark()); });
        QSignalSpy repaint(&palette, &AppPalette::changed);

        f.system.setDark(true);
        QCOMPARE(theme->dark(), true);
        QCOMPARE(palette.surface(), QColor(QStringLiteral("#211D1D")));
        QCOMPARE(repaint.size(), 1);

        // Dark chosen while the desktop is dark: mode changes, brightness does not.
        QVERIFY(theme->setMode(ThemeController::Dark));
        QCOMPARE(repaint.size(), 1);
        // Dark is now a fixed choice, so the desktop turning light must not reach the palette.
        f.system.setDark(false);
        QCOMPARE(theme->dark(), true);
        QCOMPARE(repaint.size(), 1);

        // Back to automatic, the desktop's light value from before counts again. Brightness really
        // flips, hence the second repaint.
        QVERIFY(theme->setMode(ThemeController::System));
        QCOMPARE(theme->dark(), false);
        QCOMPARE(repaint.size(), 2);
    }

    void profileCardTexts()
    {
        Fixture f;
        auto theme = f.controller();
        QCOMPARE(theme->labelFor(ThemeController::System), QStringLiteral("Tự động"));
        QCOMPARE(theme->descriptionFor(ThemeController::System), QStringLiteral("Theo cài đặt giao diện của thiết bị"));
        QCOMPARE(theme->descriptionFor(ThemeController::Light), QStringLiteral("Luôn sử dụng giao diện sáng"));
        QCOMPARE(theme->descriptionFor(ThemeController::Dark), QStringLiteral("Luôn sử dụng giao diện tối"));
    }

    void noticeGoesAfterItsInterval()
    {
        // A local object, so the shared notice and its interval stay as they are. 20 ms keeps the
        // wait short, and the last check holds the standard display time at 4000.
        NoticeCenter notice;
        notice.setInterval(20);
        notice.show(QStringLiteral("a"));
        QVERIFY(notice.active());
        QTRY_VERIFY_WITH_TIMEOUT(!notice.active(), 2000);
        QCOMPARE(NoticeCenter::kDisplayMs, 4000);
    }
};

QTEST_GUILESS_MAIN(TestThemeController)
#include "tst_theme_controller.moc"
