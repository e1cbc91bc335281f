/*
 * Checks how the stored theme choice is read, saved and carried over from an older key. Reading
 * tries the current key for an exact name, then the older key for a true or false, and ends at the
 * automatic choice. Saving writes the name and drops the older key, but only if the file could be
 * written. The tests use real files in temporary folders, so types pass through JSON as they would
 * on disk.
 */
#include "appearance/theme/theme_preference_store.h"
#include "platform/preference_store.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <QCoroTask>

Q_DECLARE_METATYPE(ThemePreference)

namespace {
// A real preference file with the given JSON content, loaded the way the app loads it.
std::shared_ptr<PreferenceStore> storeWith(const QTemporaryDir &dir, const QJsonObject &content)
{
    const QString path = dir.filePath(QStringLiteral("prefs.json"));
    QFile file(path);
    // Gives null when the file can't be made; readsStoredChoice checks for it before going on.
    if (!file.open(QIODevice::WriteOnly))
        return nullptr;
    file.write(QJsonDocument(content).toJson());
    // Closing flushes the buffered text. Loading before that could find an empty or partial file.
    file.close();
    return QCoro::waitFor(PreferenceStore::load(path));
}

// A store whose file can never be written: its folder is a regular file.
std::shared_ptr<PreferenceStore> unwritableStore(const QTemporaryDir &dir, QHash<QString, QVariant> values = {})
{
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    blocker.open(QIODevice::WriteOnly);
    blocker.close();
    // There is no file to load from, so the starting values are handed over in memory.
    return std::make_shared<PreferenceStore>(dir.filePath(QStringLiteral("blocker/prefs.json")), std::move(values));
}
} // namespace

class TestThemePreferenceStore : public QObject
{
    Q_OBJECT

private slots:
    // The rows follow the order of the fallbacks. Whatever is not understood counts as absent and
    // passes the question on; it is never an error.
    void readsStoredChoice_data()
    {
        QTest::addColumn<QJsonObject>("stored");
        QTest::addColumn<ThemePreference>("expected");

        QTest::newRow("nothing stored") << QJsonObject{} << ThemePreference::system;
        QTest::newRow("light") << QJsonObject{{"appearance.theme_mode", "light"}} << ThemePreference::light;
        QTest::newRow("dark") << QJsonObject{{"appearance.theme_mode", "dark"}} << ThemePreference::dark;
        QTest::newRow("system") << QJsonObject{{"appearance.theme_mode", "system"}} << ThemePreference::system;
        // Names match by exact case. "DARK" is as unknown as any other word, and with no older key
        // the answer is system.
        QTest::newRow("capitals, no older key") << QJsonObject{{"appearance.theme_mode", "DARK"}} << ThemePreference::system;
        QTest::newRow("current key wins over older") << QJsonObject{{"appearance.theme_mode", "light"}, {"appearance.dark_mode", true}}
                                                   << ThemePreference::light;
        QTest::newRow("older true") << QJsonObject{{"appearance.dark_mode", true}} << ThemePreference::dark;
        QTest::newRow("older false") << QJsonObject{{"appearance.dark_mode", false}} << ThemePreference::light;
        // An unknown name doesn't hide the older key: "sepia" is passed over and the stored false
        // gives light.
        QTest::newRow("unknown name falls to older") << QJsonObject{{"appearance.theme_mode", "sepia"}, {"appearance.dark_mode", false}}
                                                   << ThemePreference::light;
        // The type counts as well as the key. A true under the current key is no name, so the dark
        // result comes from the older flag.
        QTest::newRow("current key not a text") << QJsonObject{{"appearance.theme_mode", true}, {"appearance.dark_mode", true}}
                                               << ThemePreference::dark;
        QTest::newRow("older key not a flag") << QJsonObject{{"appearance.dark_mode", "yes"}} << ThemePreference::system;
        // Neither 1 nor "yes" is turned into true, though QVariant's own conversion would do so.
        // Just a JSON boolean decides.
        QTest::newRow("older key a number") << QJsonObject{{"appearance.dark_mode", 1}} << ThemePreference::system;
        QTest::newRow("empty name, older absent") << QJsonObject{{"appearance.theme_mode", ""}} << ThemePreference::system;
    }

    void readsStoredChoice()
    {
        QFETCH(QJsonObject, stored);
        QFETCH(ThemePreference, expected);
        QTemporaryDir dir;
        auto prefs = storeWith(dir, stored);
        QVERIFY(prefs);
        QCOMPARE(ThemePreferenceStore(prefs).read(), expected);
    }

    void saveWritesNameAndDropsOlderKey()
    {
        QTemporaryDir dir;
        auto prefs = storeWith(dir, QJsonObject{{"appearance.dark_mode", false}});
        ThemePreferenceStore store(prefs);
        // Shows that the older flag was in force before the save, so the dark read at the end can
        // only come from the new name.
        QCOMPARE(store.read(), ThemePreference::light);

        QVERIFY(store.save(ThemePreference::dark));

        // What reached the file, read back as a new run would.
        auto reloaded = QCoro::waitFor(PreferenceStore::load(dir.filePath(QStringLiteral("prefs.json"))));
        QCOMPARE(reloaded->getString(QStringLiteral("appearance.theme_mode")), QStringLiteral("dark"));
        // A leftover flag would decide again if the name ever became unreadable.
        QVERIFY(!reloaded->contains(QStringLiteral("appearance.dark_mode")));
        QCOMPARE(ThemePreferenceStore(reloaded).read(), ThemePreference::dark);
    }

    void saveReportsAFileThatCannotBeWritten()
    {
        QTemporaryDir dir;
        auto prefs = unwritableStore(dir, {{QStringLiteral("appearance.dark_mode"), true}});
        ThemePreferenceStore store(prefs);
        // The failed save has to leave the old state whole. Dropping the older key before the
        // write succeeded would lose the choice.
        QVERIFY(!store.save(ThemePreference::light));
        // The older key stays: nothing was saved, so it still decides.
        QCOMPARE(prefs->getBool(QStringLiteral("appearance.dark_mode")), std::optional<bool>(true));
    }

    // A missing store must not stop the theme from working: reading gives the default, and saving
    // reports failure without touching the null pointer.
    void withoutAStoreReadsAutomaticAndRefusesSaves()
    {
        ThemePreferenceStore store(nullptr);
        QCOMPARE(store.read(), ThemePreference::system);
        QVERIFY(!store.save(ThemePreference::dark));
    }
};

QTEST_GUILESS_MAIN(TestThemePreferenceStore)
#include "tst_theme_preference_store.moc"
