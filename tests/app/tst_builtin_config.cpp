// The configuration shipped with the application, as each subsystem reads its part of it.
#include "app/builtin_config.h"

#include "appearance/support_contact/open_chat_settings.h"
#include "backend/api_settings.h"
#include "build_config.h"
#include "core/app_config.h"
#include "playback/player/seek_policy_settings.h"
#include "playback/video/extra_volume_multiplier.h"
#include "updates/desktop_update_settings.h"
#include "updates/mobile_update_settings.h"

#include <QtTest>

// loadConfig() puts a map in place for the whole process and the configured() calls, which take no
// argument, read from it. Each test therefore loads its own map first and must not count on what
// an earlier test left.
class TestBuiltinConfig : public QObject
{
    Q_OBJECT

private slots:
    void loadsShippedValues()
    {
        loadConfig(builtinConfigMap());
        const QString api = QStringLiteral(ZXR_BUILTIN_API_BASE_URL);
        // The updaters' host lists are compared with the host cut from the API address, so a build
        // with another address needs no change here.
        const QString host = QUrl(api).host();
        const ApiSettings apiSettings = ApiSettings::configured();
        QCOMPARE(apiSettings.apiBaseUrl, api);
        QCOMPARE(apiSettings.webBaseUrl, QStringLiteral(ZXR_BUILTIN_WEB_BASE_URL));
        QCOMPARE(apiSettings.timeout, 30);
        QCOMPARE(configuredExtraVolumeMultiplier(), 10.0);
        QCOMPARE(SeekPolicySettings::configured().maxSeekCount, 200);
        QCOMPARE(SeekPolicySettings::configured().minSeekIntervalMs, 400);
        const DesktopUpdateSettings desktop = DesktopUpdateSettings::configured();
        // The expected feed is a plain joining: the base address, then a path with its own leading
        // slash.
        QCOMPARE(desktop.macosFeedUrl, api + "/desktop/updates/macos");
        QCOMPARE(desktop.windowsFeedUrl, api + "/desktop/updates/windows");
        QCOMPARE(desktop.scheduledCheckSeconds, 86400);
        QCOMPARE(desktop.allowedHosts, QStringList{host});
        const MobileUpdateSettings mobile = MobileUpdateSettings::configured();
        QCOMPARE(mobile.androidCheckUrl, api + "/mobile/updates/android");
        QCOMPARE(mobile.iosCheckUrl, api + "/mobile/updates/ios");
        QCOMPARE(mobile.allowedHosts, QStringList{host});
        const OpenChatSettings chat = OpenChatSettings::configured();
        QVERIFY(chat.enabled);
        // QCOMPARE leaves the test on failure, so the indexing below is not reached with a list
        // shorter than three.
        QCOMPARE(chat.options.size(), 3);
        QCOMPARE(chat.options[0].provider, OpenChatProvider::zalo);
        // Just the length is compared: another contact text of 10 characters would pass too.
        QCOMPARE(chat.options[0].info.size(), 10);
        QCOMPARE(chat.options[1].provider, OpenChatProvider::messenger);
        QCOMPARE(chat.options[1].info.size(), 16);
        QCOMPARE(chat.options[2].provider, OpenChatProvider::phone);
        QVERIFY(chat.options[2].info.startsWith('+'));
        for (const auto &option : chat.options)
            QVERIFY(!option.label);
    }

    // Each section, read and written back by its subsystem, gives the keys and values it was read from.
    void sectionsWriteBackWhatTheyRead()
    {
        const QVariantMap map = builtinConfigMap();
        loadConfig(map);
        // JSON objects are compared key by key and by type, so a lost key, an extra one, or a
        // number that came back as text fails.
        QCOMPARE(QJsonValue(ApiSettings::configured().toJson()), QJsonValue::fromVariant(map["zxr"]));
        QCOMPARE(QJsonValue(SeekPolicySettings::configured().toJson()), QJsonValue::fromVariant(map["seekPolicy"]));
        QCOMPARE(QJsonValue(DesktopUpdateSettings::configured().toJson()),
                 QJsonValue::fromVariant(map["desktopUpdate"]));
        QCOMPARE(QJsonValue(MobileUpdateSettings::configured().toJson()), QJsonValue::fromVariant(map["mobileUpdate"]));
        QCOMPARE(QJsonValue(OpenChatSettings::configured().toJson()), QJsonValue::fromVariant(map["openChat"]));
        // This entry is a bare number without a toJson() of its own, so its value is compared
        // directly.
        QCOMPARE(configuredExtraVolumeMultiplier(), map["extraVolumeMultiplier"].toDouble());
        // Five sections and this one number make 6. An entry added to the shipped map fails here
        // until this test takes it into account.
        QCOMPARE(map.size(), 6);
    }

    // A flag text outside the accepted words: the updater stays on, the contact stays off.
    void sectionsReadFieldsOneByOne()
    {
        // Each section here is partial and some numbers are text: "45" must be read as 45, and "
        // 60 ", spaces included, as 60.
        loadConfig({
            {"zxr", QVariantMap{{"timeout", "45"}}},
            {"seekPolicy", QVariantMap{{"maxSeekCount", 5}}},
            {"desktopUpdate", QVariantMap{{"enabled", "maybe"}, {"scheduledCheckSeconds", " 60 "}}},
            {"openChat", QVariantMap{{"enabled", "maybe"}}},
        });
        QCOMPARE(ApiSettings::configured().apiBaseUrl, ApiSettings{}.apiBaseUrl);
        QCOMPARE(ApiSettings::configured().timeout, 45);
        QCOMPARE(SeekPolicySettings::configured().maxSeekCount, 5);
        // 300 differs from the shipped 400, so a missing field comes from the settings type's
        // default and not from the shipped map.
        QCOMPARE(SeekPolicySettings::configured().minSeekIntervalMs, 300);
        QVERIFY(DesktopUpdateSettings::configured().enabled);
        QCOMPARE(DesktopUpdateSettings::configured().scheduledCheckSeconds, 60);
        QCOMPARE(DesktopUpdateSettings::configured().macosFeedUrl, DesktopUpdateSettings{}.macosFeedUrl);
        QVERIFY(!OpenChatSettings::configured().enabled);
    }

    void sectionsFallBackWhole_data()
    {
        QTest::addColumn<QVariantMap>("map");
        // A variant holding nullptr is valid, so these keys are present with a null value, unlike
        // the keys missing from the empty map.
        const QVariant null = QVariant::fromValue(nullptr);
        QTest::newRow("empty map") << QVariantMap{};
        // None of the five sections is a map here. The list under openChat even holds something
        // shaped like an option, which must not be picked out of it.
        QTest::newRow("sections are lists") << QVariantMap{{"zxr", QVariantList{"x"}}, {"seekPolicy", QVariantList{}},
                                                           {"desktopUpdate", "on"}, {"mobileUpdate", 5},
                                                           {"openChat", QVariantList{QVariantMap{{"provider", "zalo"}}}}};
        QTest::newRow("sections are null") << QVariantMap{{"zxr", null}, {"seekPolicy", null}, {"desktopUpdate", null},
                                                          {"mobileUpdate", null}, {"openChat", null}};
    }
    void sectionsFallBackWhole()
    {
        QFETCH(QVariantMap, map);
        loadConfig(map);
        QCOMPARE(ApiSettings::configured(), ApiSettings{});
        QCOMPARE(SeekPolicySettings::configured(), SeekPolicySettings{});
        QCOMPARE(DesktopUpdateSettings::configured(), DesktopUpdateSettings{});
        QCOMPARE(MobileUpdateSettings::configured(), MobileUpdateSettings{});
        QCOMPARE(OpenChatSettings::configured(), OpenChatSettings{});
        // No row sets this number, so the default is expected in all three.
        QCOMPARE(configuredExtraVolumeMultiplier(), kDefaultExtraVolumeMultiplier);
    }
};

QTEST_GUILESS_MAIN(TestBuiltinConfig)
#include "tst_builtin_config.moc"
