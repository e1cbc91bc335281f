// The configuration's `desktopUpdate` and `mobileUpdate` sections as the update services read them.
#include "core/app_config.h"
#include "updates/desktop_update_settings.h"
#include "updates/mobile_update_settings.h"
#include "updates/update_setting_readers.h"

#include "build_config.h"

#include <QtTest>

#include <limits>

namespace {

// A valid QVariant holding nullptr, so load() does insert the key. This tests a key that is
// present with a null value, which is a different case from kMissing.
const QVariant kNull = QVariant::fromValue(nullptr);
// Default-constructed and therefore invalid, which load() takes as the sign to leave the key out
// altogether.
const QVariant kMissing;
const QVariant kList = QVariantList{1, 2};
const QVariant kMap = QVariantMap{{"a", 1}};

// Loads a configuration with one section that holds at most one key, so the other fields of that
// section have nothing configured and a row tests its own field alone.
void load(const char *section, const char *key, const QVariant &value)
{
    QVariantMap fields;
    // An invalid value leaves the section present but empty, which is how the "missing" rows are
    // made.
    if (value.isValid())
        fields.insert(QString::fromLatin1(key), value);
    loadConfig({{QString::fromLatin1(section), fields}});
}

} // namespace

// QtTest runs each slot once per row of the slot with the same name plus `_data`. The
// configuration is shared between runs, so the tests that read it through configured() load their
// own first and do not depend on order.
class TestUpdateSettings : public QObject
{
    Q_OBJECT

private slots:
    // With an empty configuration both sections are absent, so the values checked here are the
    // built-in ones. The addresses are the API base plus a fixed path, and the allowed host is
    // only the host part of that base, without scheme or path.
    void defaultsFollowTheBuiltinApi()
    {
        loadConfig({});
        const QString api = QStringLiteral(ZXR_BUILTIN_API_BASE_URL);
        const DesktopUpdateSettings desktop = DesktopUpdateSettings::configured();
        QVERIFY(desktop.enabled);
        QCOMPARE(desktop.macosFeedUrl, api + "/desktop/updates/macos");
        QCOMPARE(desktop.windowsFeedUrl, api + "/desktop/updates/windows");
        // 86400 seconds is one day; the rows of scheduledCheckSeconds_data() expect the same
        // number wherever a value is unusable.
        QCOMPARE(desktop.scheduledCheckSeconds, 86400);
        QCOMPARE(desktop.allowedHosts, QStringList{QUrl(api).host()});
        const MobileUpdateSettings mobile = MobileUpdateSettings::configured();
        QVERIFY(mobile.enabled);
        QCOMPARE(mobile.androidCheckUrl, api + "/mobile/updates/android");
        QCOMPARE(mobile.iosCheckUrl, api + "/mobile/updates/ios");
        QCOMPARE(mobile.allowedHosts, QStringList{QUrl(api).host()});
    }

    // The addresses are trimmed; empty ones keep the default.
    void addresses_data()
    {
        // The column is a QVariant so that one table can mix texts, numbers, lists and null, as a
        // configuration can.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected"); // DEF: the default
        QTest::newRow("missing") << kMissing << "DEF";
        QTest::newRow("null") << kNull << "DEF";
        QTest::newRow("empty") << QVariant("") << "DEF";
        QTest::newRow("blanks") << QVariant("   ") << "DEF";
        QTest::newRow("padded") << QVariant(" https://x.example ") << "https://x.example";
        // Values that are not text are turned into text and not refused: 5 gives "5", true gives
        // "true", and a list gives its compact JSON form.
        QTest::newRow("int") << QVariant(5) << "5";
        QTest::newRow("bool") << QVariant(true) << "true";
        QTest::newRow("list") << QVariant(QVariantList{"a"}) << "[\"a\"]";
    }
    void addresses()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        // The four addresses have different defaults, so a row can't name them. DEF is swapped for
        // the default of the field under test, and any other text is expected as written.
        const auto pick = [&](const QString &fallback) { return expected == "DEF" ? fallback : expected; };
        load("desktopUpdate", "macosFeedUrl", value);
        QCOMPARE(DesktopUpdateSettings::configured().macosFeedUrl, pick(DesktopUpdateSettings{}.macosFeedUrl));
        load("desktopUpdate", "windowsFeedUrl", value);
        QCOMPARE(DesktopUpdateSettings::configured().windowsFeedUrl, pick(DesktopUpdateSettings{}.windowsFeedUrl));
        load("mobileUpdate", "androidCheckUrl", value);
        QCOMPARE(MobileUpdateSettings::configured().androidCheckUrl, pick(MobileUpdateSettings{}.androidCheckUrl));
        load("mobileUpdate", "iosCheckUrl", value);
        QCOMPARE(MobileUpdateSettings::configured().iosCheckUrl, pick(MobileUpdateSettings{}.iosCheckUrl));
    }

    // Both updaters are on unless the flag clearly says off.
    void enabled_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("false") << QVariant(false) << false;
        // Found as an off word despite its capital and the blanks around it. A text that is not
        // recognised, such as "maybe" below, leaves the updater on.
        QTest::newRow("text no") << QVariant(" No ") << false;
        QTest::newRow("int 0") << QVariant(0) << false;
        QTest::newRow("text maybe") << QVariant("maybe") << true;
        QTest::newRow("list") << kList << true;
        QTest::newRow("missing") << kMissing << true;
    }
    void enabled()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, enabled);
        load("desktopUpdate", "enabled", value);
        QCOMPARE(DesktopUpdateSettings::configured().enabled, enabled);
        load("mobileUpdate", "enabled", value);
        QCOMPARE(MobileUpdateSettings::configured().enabled, enabled);
    }

    // No range check; beyond what an int holds the value is held at the nearer end.
    void scheduledCheckSeconds_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("scheduled");
        QTest::newRow("int") << QVariant(45) << 45;
        // The reader passes -5 on unchanged. Refusing unsuitable intervals is left to
        // selectFeedUrl, which turns down -1 in the URL rule tests.
        QTest::newRow("negative int, no range check") << QVariant(-5) << -5;
        // 1 << 40 is 1099511627776, above the int maximum of 2147483647, so the result is that
        // maximum and not the default.
        QTest::newRow("too big for int") << QVariant(qlonglong(1) << 40) << std::numeric_limits<int>::max();
        // The fraction is cut off, not rounded: 12.7 becomes 12.
        QTest::newRow("double 12.7") << QVariant(12.7) << 12;
        QTest::newRow("text padded") << QVariant(" 60 ") << 60;
        // Blanks are dropped only at the ends, so " 60 " is a number and "4 5" is not. A text must
        // also be a whole number: "12.5" falls back although the double 12.7 is accepted.
        QTest::newRow("text inner blank") << QVariant("4 5") << 86400;
        QTest::newRow("text decimal") << QVariant("12.5") << 86400;
        // A bool is not read as the number 1; it counts as unusable and gives the default.
        QTest::newRow("bool") << QVariant(true) << 86400;
        QTest::newRow("map") << kMap << 86400;
        QTest::newRow("null") << kNull << 86400;
        QTest::newRow("missing") << kMissing << 86400;
        // Infinity has no nearer end to be held at, so unlike the too big integer it falls back to
        // the default.
        QTest::newRow("infinity") << QVariant(std::numeric_limits<double>::infinity()) << 86400;
    }
    void scheduledCheckSeconds()
    {
        QFETCH(QVariant, value);
        QFETCH(int, scheduled);
        load("desktopUpdate", "scheduledCheckSeconds", value);
        QCOMPARE(DesktopUpdateSettings::configured().scheduledCheckSeconds, scheduled);
    }

    // A text is split at commas, its pieces trimmed and the empty ones dropped. A list keeps its
    // entries as written apart from empty ones. Whenever no host remains, the built-in API host is
    // used, so the result is not empty in these cases.
    void allowedHosts_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QStringList>("expected");
        const QStringList fallback{builtinApiHost()};
        QTest::newRow("text with blanks and empty piece")
            << QVariant(" a.example , ,b.example,, ") << QStringList{"a.example", "b.example"};
        QTest::newRow("single text") << QVariant("a.example") << QStringList{"a.example"};
        QTest::newRow("blank text") << QVariant("   ") << fallback;
        QTest::newRow("only commas") << QVariant(" , , ") << fallback;
        // The blanks survive here, and isAllowedUpdateUrl copes with them later: its tests accept
        // an allowed host written with blanks and capitals.
        QTest::newRow("list kept untrimmed") << QVariant(QVariantList{" a.example ", "", "b.example"})
                                             << QStringList{" a.example ", "b.example"};
        QTest::newRow("list of mixed values") << QVariant(QVariantList{7, "c.example"}) << QStringList{"7", "c.example"};
        QTest::newRow("string list") << QVariant(QStringList{"d.example"}) << QStringList{"d.example"};
        QTest::newRow("list of one empty text") << QVariant(QVariantList{""}) << fallback;
        QTest::newRow("empty list") << QVariant(QVariantList{}) << fallback;
        // A bare number is not a host list, although a number inside a list is turned into text,
        // as 7 is above.
        QTest::newRow("int") << QVariant(5) << fallback;
        QTest::newRow("map") << kMap << fallback;
        QTest::newRow("null") << kNull << fallback;
        QTest::newRow("missing") << kMissing << fallback;
    }
    void allowedHosts()
    {
        QFETCH(QVariant, value);
        QFETCH(QStringList, expected);
        load("desktopUpdate", "allowedHosts", value);
        QCOMPARE(DesktopUpdateSettings::configured().allowedHosts, expected);
        load("mobileUpdate", "allowedHosts", value);
        QCOMPARE(MobileUpdateSettings::configured().allowedHosts, expected);
    }

    // Writing to JSON and reading back must give an equal object. The fields set here differ from
    // their defaults, so a default put in their place would be noticed. The 5 seconds must survive
    // too, though selectFeedUrl would refuse such an interval.
    void roundTrip()
    {
        DesktopUpdateSettings desktop;
        desktop.enabled = false;
        desktop.allowedHosts = {"a.example", "b.example"};
        desktop.scheduledCheckSeconds = 5;
        QCOMPARE(DesktopUpdateSettings::fromJson(desktop.toJson()), desktop);
        MobileUpdateSettings mobile;
        mobile.iosCheckUrl = "https://x.example/ios";
        QCOMPARE(MobileUpdateSettings::fromJson(mobile.toJson()), mobile);
    }
};

// Runs the tests without a GUI application, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestUpdateSettings)
#include "tst_update_settings.moc"
