/*
 * Follows a support contact from configured text to an opened address. contactLink turns an
 * option's text into a link or nothing, contactDisplayLabel picks the name shown, and
 * effectiveContactOptions puts a student's group addresses in place of configured targets. The
 * controller tests join these steps: settings and a launcher go in, beginChooser takes the session
 * map, and choose opens a row by index. Success is an empty string and failure is a notice text.
 * Tests share no objects, so they can run in any order.
 */
#include "appearance/support_contact/contact_link.h"
#include "appearance/support_contact/support_contact_controller.h"

#include "core/app_error.h"
#include "platform/recording_url_launcher.h"

#include <QSignalSpy>
#include <QTest>

// QTest keeps data columns through QMetaType, so the enum is declared to it for addColumn and
// QFETCH. The macro specialises a Qt template and therefore stands outside the anonymous
// namespace.
Q_DECLARE_METATYPE(OpenChatProvider)

namespace {

// Without a label the field stays nullopt, which is how the tests ask for the channel's own name.
OpenChatOption option(OpenChatProvider provider, const QString &info, std::optional<QString> label = std::nullopt)
{
    return OpenChatOption{provider, info, std::move(label)};
}

OpenChatSettings settingsWith(QList<OpenChatOption> options, bool enabled = true)
{
    OpenChatSettings settings;
    settings.enabled = enabled;
    settings.options = std::move(options);
    return settings;
}

// Fails by exception where the recording launcher fails by returning false. openContactOption has
// to turn both into the same plain failure.
class ThrowingUrlLauncher : public UrlLauncher
{
public:
    bool openExternal(const QUrl &) override { throw AppError(QStringLiteral("no handler")); }
};

} // namespace

class TestSupportContactController : public QObject
{
    Q_OBJECT

private slots:
    void links_data()
    {
        QTest::addColumn<OpenChatProvider>("provider");
        QTest::addColumn<QString>("info");
        QTest::addColumn<QString>("link"); // "" = no link
        using P = OpenChatProvider;
        // A complete web address wins over the channel: a phone option may hold an https link.
        // Outer blanks go, while query and fragment stay, unlike the cut made for bare names
        // further down.
        QTest::newRow("full https address, any channel") << P::phone << " https://zalo.me/g/abc?x=1#y " << "https://zalo.me/g/abc?x=1#y";
        QTest::newRow("full http address") << P::telegram << "http://example.org/support" << "http://example.org/support";
        // Only the scheme changes its case here, so the comparison is with QUrl's normal form and
        // not with the typed text.
        QTest::newRow("capital scheme") << P::zalo << "HTTPS://zalo.me/123" << "https://zalo.me/123";
        // Another scheme ends in no link at all. It must not fall through to the channel's rule,
        // which would build an m.me address from the text.
        QTest::newRow("other scheme refused") << P::messenger << "javascript:alert(1)" << "";
        // Refused even on the phone channel, which writes tel links itself: the option must hold
        // the bare number.
        QTest::newRow("tel scheme refused") << P::phone << "tel:+84901234567" << "";
        QTest::newRow("ftp refused") << P::zalo << "ftp://zalo.me/1" << "";
        // Three slashes leave the host empty, so the https scheme alone isn't enough to pass.
        QTest::newRow("http without host") << P::zalo << "https:///path" << "";
        QTest::newRow("empty") << P::zalo << "   " << "";
        // The plus sign goes too, since the link takes digits only: "+84 (90) 123-4567" becomes
        // 84901234567. The phone rows below keep it.
        QTest::newRow("whatsapp digits") << P::whatsapp << "+84 (90) 123-4567" << "https://wa.me/84901234567";
        QTest::newRow("whatsapp without digits") << P::whatsapp << "+-- ()" << "";
        QTest::newRow("phone keeps + and digits") << P::phone << " +84 (90) 123-45 67 " << "tel:+84901234567";
        QTest::newRow("phone national") << P::phone << "0901 234 567" << "tel:0901234567";
        // A plus sign survives the cleaning, yet without a digit there is no number and so no
        // link.
        QTest::newRow("phone punctuation only") << P::phone << "(+) - -" << "";
        QTest::newRow("phone letters only") << P::phone << "call us" << "";
        QTest::newRow("telegram user name") << P::telegram << "@zxr_support" << "https://t.me/zxr_support";
        QTest::newRow("telegram plain") << P::telegram << "zxr_support" << "https://t.me/zxr_support";
        // The leading slash goes and the text is cut at the query, leaving zxr_support. A full
        // address would have kept both query and fragment.
        QTest::newRow("telegram path cleaned") << P::telegram << "/zxr_support?start=1#top" << "https://t.me/zxr_support";
        // Once the @ is dropped no name is left, and the result is the bare host. This differs
        // from phone and WhatsApp, where nothing left means no link.
        QTest::newRow("telegram only punctuation") << P::telegram << "@" << "https://t.me";
        // Dropping the @ is a Telegram rule; Messenger passes it on.
        QTest::newRow("messenger keeps @") << P::messenger << "@zxr.support" << "https://m.me/@zxr.support";
        QTest::newRow("messenger page id") << P::messenger << "1000123456789012" << "https://m.me/1000123456789012";
        QTest::newRow("zalo number") << P::zalo << "0901234567" << "https://zalo.me/0901234567";
        // The inner slash has to survive, since g/abcdef is a path of two segments; the query
        // goes.
        QTest::newRow("zalo with query") << P::zalo << "g/abcdef?src=qr" << "https://zalo.me/g/abcdef";
        // An address with a blank is no valid URI, so the channel's own rule reads it.
        QTest::newRow("telegram address with a blank") << P::telegram << "https://t.me/zxr support" << "https://t.me/zxr%20support";
        QTest::newRow("messenger behind facebook") << P::messenger << "https://www.facebook.com/zxr page" << "https://m.me/zxr%20page";
        QTest::newRow("messenger behind m.facebook") << P::messenger << "http://m.facebook.com/zxr page" << "https://m.me/zxr%20page";
        QTest::newRow("messenger short link") << P::messenger << "https://m.me/zxr page" << "https://m.me/zxr%20page";
    }
    void links()
    {
        QFETCH(OpenChatProvider, provider);
        QFETCH(QString, info);
        QFETCH(QString, link);
        const std::optional<QUrl> result = contactLink(option(provider, info));
        // A missing link becomes a null QString, which compares equal to the "" in the table.
        // FullyEncoded keeps %20 visible; a prettier form would show a blank.
        QCOMPARE(result ? result->toString(QUrl::FullyEncoded) : QString(), link);
    }

    // The label is trimmed before it is judged, so one made of blanks counts as missing and the
    // channel's name takes over.
    void labels()
    {
        QCOMPARE(contactDisplayLabel(option(OpenChatProvider::phone, "1")), QStringLiteral("Gọi điện"));
        QCOMPARE(contactDisplayLabel(option(OpenChatProvider::zalo, "1", QStringLiteral("  Zalo nhóm  "))), QStringLiteral("Zalo nhóm"));
        QCOMPARE(contactDisplayLabel(option(OpenChatProvider::whatsapp, "1", QStringLiteral("  "))), QStringLiteral("WhatsApp"));
    }

    // Replacement happens in place. Each Messenger option takes the group address, "Nhóm A" keeps
    // its label, and the count and order of the four options stay, because rows are later chosen
    // by index.
    void groupLinksReplaceTheConfiguredTargets()
    {
        const QList<OpenChatOption> configured{option(OpenChatProvider::zalo, "0901234567"),
                                               option(OpenChatProvider::messenger, "111", QStringLiteral("Nhóm A")),
                                               option(OpenChatProvider::messenger, "222"),
                                               option(OpenChatProvider::phone, "+84901234567")};
        const QString group = QStringLiteral("https://m.me/j/AbCdEf");
        // The blanks around the address check that it is trimmed. The empty Zalo address means no
        // group, so option 0 keeps 0901234567.
        const QList<OpenChatOption> options = effectiveContactOptions(configured, QStringLiteral(" ") + group + " ", QString());
        QCOMPARE(options.size(), 4);
        QCOMPARE(options.at(0).info, QStringLiteral("0901234567"));
        QCOMPARE(options.at(1).info, group);
        QCOMPARE(options.at(1).label, std::optional<QString>(QStringLiteral("Nhóm A")));
        QCOMPARE(options.at(2).info, group);
        QCOMPARE(options.at(3).info, QStringLiteral("+84901234567"));
        // A group address replaces but doesn't add: the Messenger group has no configured option
        // here, so the list stays at one.
        const QList<OpenChatOption> zaloOnly = effectiveContactOptions({option(OpenChatProvider::zalo, "1")}, group,
                                                                       QStringLiteral("https://zalo.me/g/xyz"));
        QCOMPARE(zaloOnly.size(), 1);
        QCOMPARE(zaloOnly.at(0).info, QStringLiteral("https://zalo.me/g/xyz"));
    }

    void chooserOpensTheStudentsGroup()
    {
        auto launcher = std::make_shared<RecordingUrlLauncher>();
        SupportContactController contact(settingsWith({option(OpenChatProvider::zalo, "0901234567"),
                                             option(OpenChatProvider::messenger, "1000123456789012")}),
                               launcher);
        QVERIFY(contact.isAvailable());
        QSignalSpy open(&contact, &SupportContactController::chooserOpenChanged);
        // The null Zalo value must count as no group. Only row 1, Messenger, gets a new target.
        const QVariantMap session{{"idUser", "101"}, {"messengerGroupUrl", "https://m.me/j/hocvien1"}, {"zaloGroupUrl", QVariant()}};
        QVERIFY(contact.beginChooser(session));
        QVERIFY(contact.isChooserOpen());
        // A second press path cannot open a second chooser.
        QVERIFY(!contact.beginChooser(session));
        QCOMPARE(open.count(), 1);
        const QVariantList rows = contact.rows();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(1).toMap().value("label").toString(), QStringLiteral("Messenger"));
        QCOMPARE(rows.at(1).toMap().value("icon").toString(), QStringLiteral("qrc:/assets/images/contact/messenger.svg"));
        // The chooser is closed before the choice is made, so the rows, with the student's group
        // in them, have to outlive it.
        contact.endChooser();
        QCOMPARE(contact.choose(1), QString());
        QCOMPARE(launcher->opened(), QList<QUrl>{QUrl("https://m.me/j/hocvien1")});
        QVERIFY(!contact.isChooserOpen());
        QVERIFY(contact.beginChooser(session));
        // Opening, closing and opening again make three signals; choose and the refused second
        // beginChooser add none.
        QCOMPARE(open.count(), 3);
    }

    void failuresGiveTheNotice()
    {
        auto launcher = std::make_shared<RecordingUrlLauncher>();
        SupportContactController contact(settingsWith({option(OpenChatProvider::phone, "không có số"),
                                             option(OpenChatProvider::telegram, "zxr", QStringLiteral("Hỗ trợ"))}),
                               launcher);
        QVERIFY(contact.beginChooser({}));
        // The text has no digit, so no link exists and the launcher is never asked. The notice
        // names the option by its shown label, here the channel's default.
        QCOMPARE(contact.choose(0), QStringLiteral("Không mở được Gọi điện. Thử lại sau."));
        QVERIFY(launcher->opened().isEmpty());
        launcher->setAnswer(false);
        // Here the link is fine and the launcher says no. The rows are still usable after the
        // first failed choice, without another beginChooser.
        QCOMPARE(contact.choose(1), QStringLiteral("Không mở được Hỗ trợ. Thử lại sau."));
        ThrowingUrlLauncher throwing;
        QVERIFY(!openContactOption(option(OpenChatProvider::telegram, "zxr"), throwing));
    }

    // Two separate reasons hide the button: the switch is off although an option exists, or it is
    // on with an empty list. beginChooser checks for itself and doesn't count on the button being
    // hidden.
    void noButtonWithoutOptions()
    {
        auto launcher = std::make_shared<RecordingUrlLauncher>();
        QVERIFY(!SupportContactController(settingsWith({option(OpenChatProvider::zalo, "1")}, false), launcher).isAvailable());
        SupportContactController empty(settingsWith({}), launcher);
        QVERIFY(!empty.isAvailable());
        QVERIFY(!empty.beginChooser({}));
        QVERIFY(!empty.isChooserOpen());
    }

    // The larger margin needs both conditions, the player route and a width below 1000. The 999
    // and 1000 rows pin the edge, and the course page at 900 shows that width alone isn't enough.
    void buttonClearsThePlayerControlsInNarrowWindows_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<int>("margin");
        QTest::newRow("player at 900") << "/player" << 900.0 << 116;
        QTest::newRow("player at 999") << "/player" << 999.0 << 116;
        QTest::newRow("player at 1000") << "/player" << 1000.0 << 16;
        QTest::newRow("course page at 900") << "/course-detail" << 900.0 << 16;
        QTest::newRow("home at 480") << "/" << 480.0 << 16;
    }
    void buttonClearsThePlayerControlsInNarrowWindows()
    {
        QFETCH(QString, route);
        QFETCH(qreal, width);
        QFETCH(int, margin);
        QCOMPARE(SupportContactController::buttonBottomMargin(route, width), margin);
    }
};

// Creates a QCoreApplication, so there is an event loop but no window system is needed.
QTEST_GUILESS_MAIN(TestSupportContactController)
#include "tst_support_contact_controller.moc"
