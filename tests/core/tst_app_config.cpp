#include "build_config.h"
#include "core/app_config.h"

#include <QtTest>

#include <limits>

using namespace ConfigValue;

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const QVariant kNull = QVariant::fromValue(nullptr);
const QVariant kMissing;
const QVariant kList = QVariantList{1, 2};
const QVariant kMap = QVariantMap{{"a", 1}};

QVariantMap chat(const QString &provider, const QVariant &info, const QVariant &label = {})
{
    QVariantMap map{{"provider", provider}, {"info", info}};
    if (label.isValid())
        map.insert("label", label);
    return map;
}

} // namespace

class TestAppConfig : public QObject
{
    Q_OBJECT

private slots:
    // Runs first: nothing has loaded a configuration yet.
    void currentIsParserDefaultsBeforeLoading()
    {
        const AppConfig &config = AppConfig::current();
        QCOMPARE(config, AppConfig{});
        QCOMPARE(config.api.timeout, 30);
        QCOMPARE(config.seekPolicy.maxSeekCount, 1000);
        QCOMPARE(config.extraVolumeMultiplier, 3.0);
        QVERIFY(!config.openChat.enabled);
        QVERIFY(config.openChat.options.isEmpty());
    }

    void builtinMapLoadsShippedValues()
    {
        loadConfig(builtinConfigMap());
        const AppConfig &config = AppConfig::current();
        const QString api = QStringLiteral(ZXR_BUILTIN_API_BASE_URL);
        const QString host = QUrl(api).host();
        QCOMPARE(config.api.apiBaseUrl, api);
        QCOMPARE(config.api.webBaseUrl, QStringLiteral(ZXR_BUILTIN_WEB_BASE_URL));
        QCOMPARE(config.api.timeout, 30);
        QCOMPARE(config.extraVolumeMultiplier, 10.0);
        QCOMPARE(config.seekPolicy.maxSeekCount, 200);
        QCOMPARE(config.seekPolicy.minSeekIntervalMs, 400);
        QCOMPARE(config.desktopUpdate.macosFeedUrl, api + "/desktop/updates/macos");
        QCOMPARE(config.desktopUpdate.windowsFeedUrl, api + "/desktop/updates/windows");
        QCOMPARE(config.desktopUpdate.scheduledCheckSeconds, 86400);
        QCOMPARE(config.desktopUpdate.allowedHosts, QStringList{host});
        QCOMPARE(config.mobileUpdate.androidCheckUrl, api + "/mobile/updates/android");
        QCOMPARE(config.mobileUpdate.iosCheckUrl, api + "/mobile/updates/ios");
        QCOMPARE(config.mobileUpdate.allowedHosts, QStringList{host});
        QVERIFY(config.openChat.enabled);
        QCOMPARE(config.openChat.options.size(), 3);
        QCOMPARE(config.openChat.options[0].provider, OpenChatProvider::zalo);
        QCOMPARE(config.openChat.options[0].info.size(), 10);
        QCOMPARE(config.openChat.options[1].provider, OpenChatProvider::messenger);
        QCOMPARE(config.openChat.options[1].info.size(), 16);
        QCOMPARE(config.openChat.options[2].provider, OpenChatProvider::phone);
        QVERIFY(config.openChat.options[2].info.startsWith('+'));
        for (const auto &option : config.openChat.options)
            QVERIFY(!option.label);
        // Serialising gives back the keys and values it was read from.
        QCOMPARE(config.toMap(), builtinConfigMap());
    }

    void sectionsFallBackWhole_data()
    {
        QTest::addColumn<QVariantMap>("map");
        QTest::newRow("empty map") << QVariantMap{};
        QTest::newRow("sections are lists") << QVariantMap{{"zxr", QVariantList{"x"}}, {"seekPolicy", QVariantList{}},
                                                           {"desktopUpdate", "on"}, {"mobileUpdate", 5},
                                                           {"openChat", QVariantList{chat("zalo", "1")}}};
        QTest::newRow("sections are null") << QVariantMap{{"zxr", kNull}, {"seekPolicy", kNull}, {"desktopUpdate", kNull},
                                                          {"mobileUpdate", kNull}, {"openChat", kNull}};
    }
    void sectionsFallBackWhole()
    {
        QFETCH(QVariantMap, map);
        QCOMPARE(AppConfig::fromMap(map), AppConfig{});
    }

    void sectionsReadFieldsOneByOne()
    {
        const AppConfig config = AppConfig::fromMap({
            {"zxr", QVariantMap{{"timeout", "45"}}},
            {"seekPolicy", QVariantMap{{"maxSeekCount", 5}}},
            {"desktopUpdate", QVariantMap{{"enabled", "maybe"}, {"scheduledCheckSeconds", " 60 "}}},
            {"openChat", QVariantMap{{"enabled", "maybe"}}},
        });
        QCOMPARE(config.api.apiBaseUrl, ApiSettings{}.apiBaseUrl);
        QCOMPARE(config.api.timeout, 45);
        QCOMPARE(config.seekPolicy.maxSeekCount, 5);
        QCOMPARE(config.seekPolicy.minSeekIntervalMs, 300);
        QVERIFY(config.desktopUpdate.enabled);
        QCOMPARE(config.desktopUpdate.scheduledCheckSeconds, 60);
        QCOMPARE(config.desktopUpdate.macosFeedUrl, DesktopUpdateSettings{}.macosFeedUrl);
        QVERIFY(!config.openChat.enabled);
    }

    void sectionsRoundTrip()
    {
        OpenChatSettings chatSettings;
        chatSettings.enabled = true;
        chatSettings.options = {{OpenChatProvider::telegram, "zxr_help", QStringLiteral("Hỗ trợ")},
                                {OpenChatProvider::whatsapp, "+84900000000", std::nullopt}};
        QCOMPARE(OpenChatSettings::fromMap(chatSettings.toMap()), chatSettings);
        QVERIFY(!chatSettings.toMap()["options"].toList()[1].toMap().contains("label"));
        QCOMPARE(chatSettings.toMap()["options"].toList()[0].toMap()["provider"], QVariant("telegram"));

        DesktopUpdateSettings desktop;
        desktop.enabled = false;
        desktop.allowedHosts = {"a.example", "b.example"};
        desktop.scheduledCheckSeconds = 5;
        QCOMPARE(DesktopUpdateSettings::fromMap(desktop.toMap()), desktop);
        MobileUpdateSettings mobile;
        mobile.iosCheckUrl = "https://x.example/ios";
        QCOMPARE(MobileUpdateSettings::fromMap(mobile.toMap()), mobile);
        QCOMPARE(SeekPolicySettings::fromMap(SeekPolicySettings{7, 8}.toMap()), (SeekPolicySettings{7, 8}));
        const ApiSettings api{"a", "b", 9};
        QCOMPARE(apiSettingsFromMap(apiSettingsToMap(api)), api);
    }

    void text_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("missing") << kMissing << "DEF" << "DEF";
        QTest::newRow("null") << kNull << "DEF" << "DEF";
        QTest::newRow("empty") << QVariant("") << "" << "DEF";
        QTest::newRow("blanks") << QVariant("   ") << "   " << "DEF";
        QTest::newRow("padded") << QVariant(" https://x.example ") << " https://x.example " << "https://x.example";
        QTest::newRow("int") << QVariant(5) << "5" << "5";
        QTest::newRow("double") << QVariant(2.5) << "2.5" << "2.5";
        QTest::newRow("bool") << QVariant(true) << "true" << "true";
        QTest::newRow("list") << QVariant(QVariantList{"a"}) << "[\"a\"]" << "[\"a\"]";
    }
    void text()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, plain);
        QFETCH(QString, trimmed);
        QCOMPARE(parseText(value, "DEF"), plain);
        QCOMPARE(parseTrimmedText(value, "DEF"), trimmed);
    }

    void flag_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("whenFallbackTrue");
        QTest::addColumn<bool>("whenFallbackFalse");
        QTest::newRow("true") << QVariant(true) << true << true;
        QTest::newRow("false") << QVariant(false) << false << false;
        QTest::newRow("int 0") << QVariant(0) << false << false;
        QTest::newRow("int -3") << QVariant(-3) << true << true;
        QTest::newRow("double 0") << QVariant(0.0) << false << false;
        QTest::newRow("double 0.5") << QVariant(0.5) << true << true;
        QTest::newRow("infinity") << QVariant(kInf) << true << true;
        QTest::newRow("text Yes padded") << QVariant(" Yes ") << true << true;
        QTest::newRow("text TRUE") << QVariant("TRUE") << true << true;
        QTest::newRow("text 1") << QVariant("1") << true << true;
        QTest::newRow("text no") << QVariant("no") << false << false;
        QTest::newRow("text False") << QVariant("False") << false << false;
        QTest::newRow("text 0") << QVariant(" 0") << false << false;
        QTest::newRow("text maybe") << QVariant("maybe") << true << false;
        QTest::newRow("text 2") << QVariant("2") << true << false;
        QTest::newRow("empty text") << QVariant("") << true << false;
        QTest::newRow("list") << kList << true << false;
        QTest::newRow("map") << kMap << true << false;
        QTest::newRow("null") << kNull << true << false;
        QTest::newRow("missing") << kMissing << true << false;
    }
    void flag()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, whenFallbackTrue);
        QFETCH(bool, whenFallbackFalse);
        QCOMPARE(parseFlag(value, true), whenFallbackTrue);
        QCOMPARE(parseFlag(value, false), whenFallbackFalse);
    }

    // timeout (fallback 30) and scheduledCheckSeconds (fallback 86400) share one reader.
    void unboundedInt_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("timeout");
        QTest::addColumn<int>("scheduled");
        QTest::newRow("int") << QVariant(45) << 45 << 45;
        QTest::newRow("negative int, no range check") << QVariant(-5) << -5 << -5;
        QTest::newRow("zero") << QVariant(0) << 0 << 0;
        QTest::newRow("longlong") << QVariant(qlonglong(600)) << 600 << 600;
        QTest::newRow("too big for int") << QVariant(qlonglong(1) << 40) << 30 << 86400;
        QTest::newRow("double 12.7") << QVariant(12.7) << 12 << 12;
        QTest::newRow("double -12.7") << QVariant(-12.7) << -12 << -12;
        QTest::newRow("text 45") << QVariant("45") << 45 << 45;
        QTest::newRow("text padded") << QVariant(" 45 ") << 45 << 45;
        QTest::newRow("text inner blank") << QVariant("4 5") << 30 << 86400;
        QTest::newRow("text decimal") << QVariant("12.5") << 30 << 86400;
        QTest::newRow("text letters") << QVariant("abc") << 30 << 86400;
        QTest::newRow("empty text") << QVariant("") << 30 << 86400;
        QTest::newRow("bool") << QVariant(true) << 30 << 86400;
        QTest::newRow("list") << kList << 30 << 86400;
        QTest::newRow("map") << kMap << 30 << 86400;
        QTest::newRow("null") << kNull << 30 << 86400;
        QTest::newRow("missing") << kMissing << 30 << 86400;
        QTest::newRow("infinity") << QVariant(kInf) << 30 << 86400;
        QTest::newRow("nan") << QVariant(kNaN) << 30 << 86400;
    }
    void unboundedInt()
    {
        QFETCH(QVariant, value);
        QFETCH(int, timeout);
        QFETCH(int, scheduled);
        QCOMPARE(apiSettingsFromMap({{"timeout", value}}).timeout, timeout);
        QCOMPARE(DesktopUpdateSettings::fromMap({{"scheduledCheckSeconds", value}}).scheduledCheckSeconds, scheduled);
    }

    void boundedInt_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("maxSeekCount");
        QTest::addColumn<int>("minSeekIntervalMs");
        QTest::newRow("in range") << QVariant(250) << 250 << 250;
        QTest::newRow("1500") << QVariant(1500) << 1000 << 1500;
        QTest::newRow("1000 is allowed") << QVariant(1000) << 1000 << 1000;
        QTest::newRow("zero") << QVariant(0) << 0 << 0;
        QTest::newRow("-1") << QVariant(-1) << 1000 << 300;
        QTest::newRow("12.9") << QVariant(12.9) << 12 << 12;
        QTest::newRow("-0.5 truncates to 0") << QVariant(-0.5) << 0 << 0;
        QTest::newRow("60000") << QVariant(60000) << 1000 << 60000;
        QTest::newRow("60001") << QVariant(60001) << 1000 << 300;
        QTest::newRow("text padded") << QVariant(" 250 ") << 250 << 250;
        QTest::newRow("text letters") << QVariant("abc") << 1000 << 300;
        QTest::newRow("text decimal") << QVariant("12.5") << 1000 << 300;
        QTest::newRow("bool") << QVariant(true) << 1000 << 300;
        QTest::newRow("list") << kList << 1000 << 300;
        QTest::newRow("map") << kMap << 1000 << 300;
        QTest::newRow("null") << kNull << 1000 << 300;
        QTest::newRow("missing") << kMissing << 1000 << 300;
        QTest::newRow("infinity") << QVariant(kInf) << 1000 << 300;
        QTest::newRow("nan") << QVariant(kNaN) << 1000 << 300;
    }
    void boundedInt()
    {
        QFETCH(QVariant, value);
        QFETCH(int, maxSeekCount);
        QFETCH(int, minSeekIntervalMs);
        QCOMPARE(SeekPolicySettings::fromMap({{"maxSeekCount", value}}).maxSeekCount, maxSeekCount);
        QCOMPARE(SeekPolicySettings::fromMap({{"minSeekIntervalMs", value}}).minSeekIntervalMs, minSeekIntervalMs);
    }

    void extraVolumeMultiplier_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<double>("expected");
        QTest::newRow("1.0 is not above 1") << QVariant(1.0) << 3.0;
        QTest::newRow("just above 1") << QVariant(1.25) << 1.25;
        QTest::newRow("int 1000") << QVariant(1000) << 1000.0;
        QTest::newRow("1000.5") << QVariant(1000.5) << 3.0;
        QTest::newRow("int 10") << QVariant(10) << 10.0;
        QTest::newRow("negative") << QVariant(-4.0) << 3.0;
        QTest::newRow("text 2.5") << QVariant("2.5") << 2.5;
        QTest::newRow("text padded") << QVariant(" 2.5 ") << 2.5;
        QTest::newRow("text letters") << QVariant("loud") << 3.0;
        QTest::newRow("text inf") << QVariant("inf") << 3.0;
        QTest::newRow("infinity") << QVariant(kInf) << 3.0;
        QTest::newRow("nan") << QVariant(kNaN) << 3.0;
        QTest::newRow("bool") << QVariant(true) << 3.0;
        QTest::newRow("list") << kList << 3.0;
        QTest::newRow("map") << kMap << 3.0;
        QTest::newRow("null") << kNull << 3.0;
        QTest::newRow("missing") << kMissing << 3.0;
    }
    void extraVolumeMultiplier()
    {
        QFETCH(QVariant, value);
        QFETCH(double, expected);
        QCOMPARE(parseExtraVolumeMultiplier(value), expected);
        QCOMPARE(AppConfig::fromMap({{"extraVolumeMultiplier", value}}).extraVolumeMultiplier, expected);
    }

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
        QTest::newRow("list kept untrimmed") << QVariant(QVariantList{" a.example ", "", "b.example"})
                                             << QStringList{" a.example ", "b.example"};
        QTest::newRow("list of mixed values") << QVariant(QVariantList{7, "c.example"}) << QStringList{"7", "c.example"};
        QTest::newRow("string list") << QVariant(QStringList{"d.example"}) << QStringList{"d.example"};
        QTest::newRow("list of one empty text") << QVariant(QVariantList{""}) << fallback;
        QTest::newRow("empty list") << QVariant(QVariantList{}) << fallback;
        QTest::newRow("int") << QVariant(5) << fallback;
        QTest::newRow("map") << kMap << fallback;
        QTest::newRow("null") << kNull << fallback;
        QTest::newRow("missing") << kMissing << fallback;
    }
    void allowedHosts()
    {
        QFETCH(QVariant, value);
        QFETCH(QStringList, expected);
        QCOMPARE(DesktopUpdateSettings::fromMap({{"allowedHosts", value}}).allowedHosts, expected);
        QCOMPARE(MobileUpdateSettings::fromMap({{"allowedHosts", value}}).allowedHosts, expected);
    }

    void providerAliases_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("expected"); // -1: no provider
        const auto row = [](const char *text, OpenChatProvider p) {
            QTest::newRow(text) << QVariant(QString::fromLatin1(text)) << int(p);
        };
        row("zalo", OpenChatProvider::zalo);
        row("messenger", OpenChatProvider::messenger);
        row("facebook", OpenChatProvider::messenger);
        row("fb", OpenChatProvider::messenger);
        row("FB", OpenChatProvider::messenger);
        row("fb_messenger", OpenChatProvider::messenger);
        row("telegram", OpenChatProvider::telegram);
        row("tg", OpenChatProvider::telegram);
        row("phone", OpenChatProvider::phone);
        row(" Tel ", OpenChatProvider::phone);
        row("call", OpenChatProvider::phone);
        row("whatsapp", OpenChatProvider::whatsapp);
        row("whatapps", OpenChatProvider::whatsapp);
        row("WA", OpenChatProvider::whatsapp);
        QTest::newRow("unknown") << QVariant("signal") << -1;
        QTest::newRow("inner blank") << QVariant("fb messenger") << -1;
        QTest::newRow("empty") << QVariant("") << -1;
        QTest::newRow("int") << QVariant(1) << -1;
        QTest::newRow("null") << kNull << -1;
        QTest::newRow("missing") << kMissing << -1;
    }
    void providerAliases()
    {
        QFETCH(QVariant, value);
        QFETCH(int, expected);
        const auto provider = parseOpenChatProvider(value);
        QCOMPARE(provider ? int(*provider) : -1, expected);
    }

    void options_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariantList>("expected"); // serialised options
        QTest::newRow("order kept, FB becomes messenger")
            << QVariant(QVariantList{chat("phone", "+84900000001"), chat("FB", " 123 ")})
            << QVariantList{chat("phone", "+84900000001"), chat("messenger", "123")};
        QTest::newRow("unknown provider and empty info skipped")
            << QVariant(QVariantList{chat("signal", "1"), chat("zalo", "   "), chat("zalo", kNull),
                                     QVariantMap{{"provider", "tg"}}, chat("tg", "zxr")})
            << QVariantList{chat("telegram", "zxr")};
        QTest::newRow("non-map elements skipped")
            << QVariant(QVariantList{"zalo", 5, kNull, QVariantList{chat("zalo", "1")}, chat("wa", "2")})
            << QVariantList{chat("whatsapp", "2")};
        QTest::newRow("blank label dropped, label trimmed")
            << QVariant(QVariantList{chat("zalo", "1", "   "), chat("zalo", "2", " Hỗ trợ "), chat("zalo", "3", kNull)})
            << QVariantList{chat("zalo", "1"), chat("zalo", "2", "Hỗ trợ"), chat("zalo", "3")};
        QTest::newRow("numeric info") << QVariant(QVariantList{chat("phone", 84900)}) << QVariantList{chat("phone", "84900")};
        QTest::newRow("map instead of list") << QVariant(chat("zalo", "1")) << QVariantList{};
        QTest::newRow("text") << QVariant("zalo") << QVariantList{};
        QTest::newRow("null") << kNull << QVariantList{};
        QTest::newRow("missing") << kMissing << QVariantList{};
    }
    void options()
    {
        QFETCH(QVariant, value);
        QFETCH(QVariantList, expected);
        const OpenChatSettings settings = OpenChatSettings::fromMap({{"options", value}});
        QVariantList actual;
        for (const auto &option : settings.options)
            actual.append(option.toMap());
        QCOMPARE(actual, expected);
    }
};

QTEST_GUILESS_MAIN(TestAppConfig)
#include "tst_app_config.moc"
