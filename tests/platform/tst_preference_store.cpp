/*
 * Puts a JSON-backed key-value store through its real file in a throwaway home folder. init()
 * gives each test a home and a path of its own; most tests load a store there, write through its
 * setters and load the path a second time to see what reached the disk. The others plant odd
 * content, or a folder, at that path to see how loading and writing fail. Where a warning is
 * expected, it has to be registered before the call that logs it.
 */
#include "core/app_error.h"
#include "platform/preference_store.h"
#include "support/test_env.h"

#include <QCoroTask>
#include <QtTest>

namespace {

// Blocks until the load coroutine ends, so the tests can use the store in plain sequence. It suits
// loads that succeed; unreadableFileFailsTheLoad awaits the load itself.
std::shared_ptr<PreferenceStore> loadAt(const QString &path)
{
    return QCoro::waitFor(PreferenceStore::load(path));
}

} // namespace

class TestPreferenceStore : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> m_home;
    QString m_path;

private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        // Just the path is worked out here. A test that needs something at that place puts it
        // there itself.
        m_path = m_home->path() + "/data/prefs/preferences.json";
    }

    void missingFileGivesEmptyStore()
    {
        auto store = loadAt(m_path);
        QVERIFY(store->keys().isEmpty());
        // Loading has no side effect on disk: the file appears with the first write.
        QVERIFY(!QFile::exists(m_path));
    }

    void typedValuesSurviveAReload()
    {
        auto store = loadAt(m_path);
        QVERIFY(store->setString("zxr_remembered_user", "hocvien1"));
        QVERIFY(store->setBool("zxr_is_logged_in", true));
        // The value is 2^53 + 1. Passed through a double it would come back as 9007199254740992,
        // and the comparison after the reload would fail.
        QVERIFY(store->setInt("player.video_progress_ms.v1abc", 9007199254740993LL)); // beyond double precision
        QVERIFY(store->setInt("negative", -5));
        QVERIFY(store->setStringList("player.extra_volume_warning_seen_users", {"101", "Nguyễn"}));
        QVERIFY(store->setString("gone", "x"));
        QVERIFY(store->remove("gone"));
        // Removing an absent key counts as success, so callers need not look for it first.
        QVERIFY(store->remove("never-there"));

        // The getters below are asked of a second load, not of the store that did the writing.
        auto again = loadAt(m_path);
        QCOMPARE(again->getString("zxr_remembered_user"), std::optional<QString>("hocvien1"));
        QCOMPARE(again->getBool("zxr_is_logged_in"), std::optional<bool>(true));
        QCOMPARE(again->getInt("player.video_progress_ms.v1abc"), std::optional<qint64>(9007199254740993LL));
        QCOMPARE(again->getInt("negative"), std::optional<qint64>(-5));
        QCOMPARE(again->getStringList("player.extra_volume_warning_seen_users"),
                 std::optional<QStringList>({"101", "Nguyễn"}));
        QVERIFY(!again->contains("gone"));
        // Six keys were set and "gone" was removed, which leaves five; removing "never-there"
        // added none.
        QCOMPARE(again->keys().size(), 5);
        // Values are typed: a text is not a flag, a flag is not an integer.
        QVERIFY(!again->getBool("zxr_remembered_user"));
        // A getter of the wrong type gives an empty optional instead of converting, so to its
        // caller the key looks absent.
        QVERIFY(!again->getInt("zxr_is_logged_in"));
        QVERIFY(!again->getString("negative"));
    }

    void fileAndFolderAreOwnerOnly()
    {
        auto store = loadAt(m_path);
        QVERIFY(store->setString("k", "v"));
        // Qt reports the owner's rights and the current user's rights as separate flags. The test
        // runs as the owner, so mode 0600 shows up as both pairs.
        QCOMPARE(QFile::permissions(m_path), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        const QString folder = QFileInfo(m_path).absolutePath();
        // Mode 0700: a folder needs the execute bit as well, or its owner could not open the files
        // inside.
        QCOMPARE(QFile::permissions(folder),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
        // A rewrite keeps them, and leaves no temporary file behind.
        QVERIFY(store->setString("k", "w"));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"preferences.json"});
        QCOMPARE(QFile::permissions(m_path), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    }

    void corruptFileIsMovedAsideAndStoreStartsEmpty_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not JSON") << QByteArray("zxr_is_logged_in=true");
        QTest::newRow("truncated object") << QByteArray("{\"a\": \"b\"");
        // This row and the next are well-formed JSON values. They count as corrupt because the top
        // level has to be an object with keys.
        QTest::newRow("array") << QByteArray("[\"a\"]");
        QTest::newRow("text") << QByteArray("\"a\"");
        // The length is given because the data starts with a zero byte: read as a C string it
        // would be empty, and the row would test an empty file.
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe", 3);
    }
    void corruptFileIsMovedAsideAndStoreStartsEmpty()
    {
        QFETCH(QByteArray, content);
        writeRaw(m_path, content);
        // Catches messages logged after this line, so it precedes the load. The test also fails if
        // the warning does not come, which makes this a check of its text.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^PreferenceStore: .* moved it to .*\\.corrupt and started empty$"));
        auto store = loadAt(m_path);
        QVERIFY(store->keys().isEmpty());
        // The bytes are kept unchanged under the new name, so the old content can still be
        // recovered.
        QCOMPARE(readRaw(m_path + ".corrupt"), content);
        QVERIFY(store->setBool("zxr_is_logged_in", false));
        // The optional tells a stored false from a missing key, which would be an empty optional.
        QCOMPARE(loadAt(m_path)->getBool("zxr_is_logged_in"), std::optional<bool>(false));
    }

    // Zero bytes are not corruption: the store starts empty without setting a copy aside.
    void emptyFileIsAnEmptyStore()
    {
        writeRaw(m_path, "");
        auto store = loadAt(m_path);
        QVERIFY(store->keys().isEmpty());
        QVERIFY(!QFile::exists(m_path + ".corrupt"));
    }

    void valuesOfUnknownTypeAreSkipped()
    {
        writeRaw(m_path, R"({"text": "t", "real": 1.5, "null": null, "object": {"a": 1},
                            "mixed": ["a", 1], "list": ["a"], "flag": false, "int": 3})");
        auto store = loadAt(m_path);
        QStringList keys = store->keys();
        keys.sort();
        // Entries are dropped one by one and the rest of the file is kept. 1.5 goes while 3 stays,
        // and a list with a single non-text element goes as a whole. Sorting frees the check from
        // the order in which keys() returns them.
        QCOMPARE(keys, (QStringList{"flag", "int", "list", "text"}));
    }

    void unreadableFileFailsTheLoad()
    {
        QVERIFY(QDir().mkpath(m_path)); // a folder where the file should be
        // QCoro::waitFor does not return from a task that throws: catch inside a coroutine.
        QString error;
        // error can be a reference because waitFor ends the coroutine before the variable goes out
        // of scope.
        auto attempt = [](QString path, QString &error) -> QCoro::Task<> {
            try {
                co_await PreferenceStore::load(path);
            } catch (const AppError &e) {
                error = e.text();
            }
        };
        QCoro::waitFor(attempt(m_path, error));
        // Had the load succeeded, error would still be empty and this check would fail too.
        QVERIFY2(error.startsWith("PreferenceStore: cannot read"), qPrintable(error));
    }

    // A failed write changes nothing: not the file, not memory, and not the next successful
    // write of another key (which would otherwise store the value that "failed").
    void failedWriteChangesNothing()
    {
        auto store = loadAt(m_path);
        QVERIFY(store->setString("appearance.theme_mode", "light"));
        QVERIFY(store->setString("other", "1"));

        // The file has to go first, as mkpath cannot make a folder where a file stands.
        QVERIFY(QFile::remove(m_path));
        QVERIFY(QDir().mkpath(m_path)); // a folder where the file should be: the replace fails
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^PreferenceStore: writing .* failed: "));
        QVERIFY(!store->setString("appearance.theme_mode", "dark"));
        QCOMPARE(store->getString("appearance.theme_mode"), std::optional<QString>("light"));
        // One registration covers one message, so the second failing write needs its own.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^PreferenceStore: writing .* failed: "));
        QVERIFY(!store->remove("other"));
        QCOMPARE(store->getString("other"), std::optional<QString>("1"));

        QVERIFY(QDir(m_path).removeRecursively());
        QVERIFY(store->setString("other", "2"));
        auto reloaded = loadAt(m_path);
        // The old file was deleted above, so "light" can come back just because a write stores all
        // values held in memory, not the changed one alone.
        QCOMPARE(reloaded->getString("appearance.theme_mode"), std::optional<QString>("light"));
        QCOMPARE(reloaded->getString("other"), std::optional<QString>("2"));
    }

    void defaultStoreLivesInTheAppDataFolder()
    {
        QCOMPARE(PreferenceStore::defaultPath(), m_home->appDataPath() + "/preferences.json");
        auto first = QCoro::waitFor(PreferenceStore::loadDefault());
        auto second = QCoro::waitFor(PreferenceStore::loadDefault());
        // Both calls give the same object. Two stores on one file would undo each other's changes,
        // since each write stores the whole set.
        QCOMPARE(first.get(), second.get());
    }
};

QTEST_GUILESS_MAIN(TestPreferenceStore)
#include "tst_preference_store.moc"
