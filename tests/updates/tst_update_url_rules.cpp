/*
 * Checks the two decisions that stand between the configured settings and an update request:
 * whether an address may be used at all, and which feed a desktop platform gets. The first table
 * feeds addresses and host lists to isAllowedUpdateUrl. The second builds a DesktopUpdateSettings
 * by hand and asks selectFeedUrl for a feed, which also has to meet the https and host rules.
 * Nothing is loaded from a configuration, so the rows depend only on their own values.
 */
#include "updates/update_url_rules.h"

#include <QTest>

class TestUpdateUrlRules : public QObject
{
    Q_OBJECT

private slots:
    // The rows up to "port is fine" are accepted and the rest refused. Most refused rows differ
    // from a good address in a single point, so a failing row names the broken rule.
    void allowedUrl_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QStringList>("hosts");
        QTest::addColumn<bool>("allowed");
        const QStringList api{QStringLiteral("api.zxrstudy.example")};
        QTest::newRow("plain https") << "https://api.zxrstudy.example/ostrevan/api/desktop/updates/windows" << api << true;
        QTest::newRow("capitals in scheme and host") << "HTTPS://API.ZxrStudy.Example/feed" << api << true;
        QTest::newRow("blanks around") << "  https://api.zxrstudy.example/feed \n" << api << true;
        // The allowed entry is trimmed and compared without regard to case, as the address itself
        // is.
        QTest::newRow("allowed host written with blanks and capitals") << "https://api.zxrstudy.example/" << QStringList{" API.zxrstudy.example "} << true;
        QTest::newRow("second allowed host") << "https://play.google.com/store" << QStringList{"a.example", "play.google.com"} << true;
        // Only the host is compared with the list, so a port does not matter.
        QTest::newRow("port is fine") << "https://api.zxrstudy.example:8443/feed" << api << true;
        QTest::newRow("empty") << "" << api << false;
        QTest::newRow("blanks only") << "   " << api << false;
        QTest::newRow("plain http") << "http://api.zxrstudy.example/feed" << api << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << api << false;
        QTest::newRow("no scheme") << "api.zxrstudy.example/feed" << api << false;
        // User information is refused even though the host after the @ is on the list.
        QTest::newRow("user name") << "https://admin@api.zxrstudy.example/feed" << api << false;
        QTest::newRow("user and password") << "https://a:b@api.zxrstudy.example/feed" << api << false;
        // The number address is on the allowed list and still refused, which shows that literal IP
        // addresses are turned down as such. The IPv6 row lists both spellings, with and without
        // brackets, for the same reason.
        QTest::newRow("ipv4") << "https://10.0.0.1/feed" << QStringList{"10.0.0.1"} << false;
        QTest::newRow("bracketed ipv6") << "https://[::1]/feed" << QStringList{"::1", "[::1]"} << false;
        // Hosts must match as a whole: neither a name in front of an allowed host nor one added
        // behind it is enough.
        QTest::newRow("sub-domain") << "https://evil.api.zxrstudy.example/feed" << api << false;
        QTest::newRow("suffix trick") << "https://api.zxrstudy.example.evil.com/feed" << api << false;
        QTest::newRow("no host") << "https:///feed" << api << false;
        // Blanks are forgiven around the address, but not inside the host.
        QTest::newRow("not a uri") << "https://api.zxr study.example/" << api << false;
        QTest::newRow("no allowed hosts") << "https://api.zxrstudy.example/feed" << QStringList{} << false;
    }
    void allowedUrl()
    {
        QFETCH(QString, url);
        QFETCH(QStringList, hosts);
        QFETCH(bool, allowed);
        QCOMPARE(isAllowedUpdateUrl(url, hosts), allowed);
    }

    // The interval must be 0 or at least 3600 seconds: 3599, 1 and -1 leave the updater without a
    // feed. The switch, the platform and the address itself can each do so as well.
    void feedSelection_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("seconds");
        // The platform travels as an int and is cast back to HostPlatform in feedSelection().
        QTest::addColumn<int>("platform");
        QTest::addColumn<QString>("windowsFeed");
        // An empty text stands for "no feed".
        QTest::addColumn<QString>("expected");
        const QString win = QStringLiteral("https://api.zxrstudy.example/ostrevan/api/desktop/updates/windows");
        const QString mac = QStringLiteral("https://api.zxrstudy.example/ostrevan/api/desktop/updates/macos");
        const int windows = int(HostPlatform::Windows);
        QTest::newRow("0 accepted") << true << 0 << windows << win << win;
        QTest::newRow("3599 refused") << true << 3599 << windows << win << "";
        QTest::newRow("3600 accepted") << true << 3600 << windows << win << win;
        QTest::newRow("1 refused") << true << 1 << windows << win << "";
        QTest::newRow("-1 refused") << true << -1 << windows << win << "";
        QTest::newRow("daily") << true << 86400 << windows << win << win;
        QTest::newRow("disabled") << false << 86400 << windows << win << "";
        // The Windows feed is filled in here too, so getting the macOS address proves that the
        // platform decides. The text must stay the same as the one feedSelection() puts into
        // macosFeedUrl.
        QTest::newRow("macOS takes its own feed") << true << 86400 << int(HostPlatform::MacOS) << win << mac;
        QTest::newRow("linux has none") << true << 86400 << int(HostPlatform::Linux) << win << "";
        QTest::newRow("android has none") << true << 86400 << int(HostPlatform::Android) << win << "";
        QTest::newRow("feed on a foreign host") << true << 86400 << windows << "https://updates.other.example/w" << "";
        QTest::newRow("feed on plain http") << true << 86400 << windows << "http://api.zxrstudy.example/w" << "";
    }
    void feedSelection()
    {
        QFETCH(bool, enabled);
        QFETCH(int, seconds);
        QFETCH(int, platform);
        QFETCH(QString, windowsFeed);
        QFETCH(QString, expected);
        DesktopUpdateSettings settings;
        settings.enabled = enabled;
        settings.scheduledCheckSeconds = seconds;
        settings.windowsFeedUrl = windowsFeed;
        settings.macosFeedUrl = QStringLiteral("https://api.zxrstudy.example/ostrevan/api/desktop/updates/macos");
        settings.allowedHosts = {QStringLiteral("api.zxrstudy.example")};
        // A result without a value becomes an empty text, so that one comparison serves both
        // accepted and refused rows.
        QCOMPARE(selectFeedUrl(settings, HostPlatform(platform)).value_or(QString()), expected);
    }
};

QTEST_GUILESS_MAIN(TestUpdateUrlRules)
#include "tst_update_url_rules.moc"
