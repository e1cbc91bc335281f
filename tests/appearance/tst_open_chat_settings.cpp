// The configuration's `openChat` section as the support contact reads it.
#include "appearance/support_contact/open_chat_settings.h"
#include "core/app_config.h"

#include <QtTest>

namespace {

// A valid variant holding null, so configuredWith() writes the key with a JSON null. That is a
// different input from kMissing.
const QVariant kNull = QVariant::fromValue(nullptr);
// An invalid variant, which configuredWith() takes as a sign to leave the key out.
const QVariant kMissing;

// The default label is invalid and leaves the key out, while kNull counts as valid and puts a null
// label in the map.
QVariantMap chat(const QString &provider, const QVariant &info, const QVariant &label = {})
{
    QVariantMap map{{"provider", provider}, {"info", info}};
    if (label.isValid())
        map.insert("label", label);
    return map;
}

// Builds a section with at most one key and reads it back through the loaded configuration.
// loadConfig() has to come first, and calling it each time gives every row its own section.
OpenChatSettings configuredWith(const char *key, const QVariant &value)
{
    QVariantMap section;
    if (value.isValid())
        section.insert(QString::fromLatin1(key), value);
    loadConfig({{"openChat", section}});
    return OpenChatSettings::configured();
}

} // namespace

class TestOpenChatSettings : public QObject
{
    Q_OBJECT

private slots:
    void missingSectionOffersNothing()
    {
        // The section is present here but is a list, not a map. It is read as the default
        // settings, which are off, and the option inside isn't picked up.
        loadConfig({{"openChat", QVariantList{chat("zalo", "1")}}});
        QCOMPARE(OpenChatSettings::configured(), OpenChatSettings{});
        QVERIFY(!OpenChatSettings{}.enabled);
    }

    // Off unless the flag clearly says on.
    void enabled_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("true") << QVariant(true) << true;
        // Blanks around the word and its case don't matter.
        QTest::newRow("text yes") << QVariant(" YES ") << true;
        QTest::newRow("int -3") << QVariant(-3) << true;
        QTest::newRow("text maybe") << QVariant("maybe") << false;
        // Text doesn't follow the rule for numbers: -3 is on for being nonzero, but "2" is not a
        // word that means on.
        QTest::newRow("text 2") << QVariant("2") << false;
        QTest::newRow("missing") << kMissing << false;
    }
    void enabled()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, enabled);
        QCOMPARE(configuredWith("enabled", value).enabled, enabled);
    }

    void providerAliases_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("expected"); // -1: no provider
        // The text serves as both row name and input, so each spelling must be unique. The enum
        // travels as an int to share a column with -1.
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
        // Outer blanks are trimmed, as in " Tel ", but an inner one isn't turned into the
        // underscore of "fb_messenger".
        QTest::newRow("inner blank") << QVariant("fb messenger") << -1;
        QTest::newRow("empty") << QVariant("") << -1;
        // A number isn't read as a provider, unlike `info`, where 84900 becomes "84900".
        QTest::newRow("int") << QVariant(1) << -1;
        QTest::newRow("null") << kNull << -1;
        QTest::newRow("missing") << kMissing << -1;
    }
    void providerAliases()
    {
        QFETCH(QVariant, value);
        QFETCH(int, expected);
        const auto provider = readOpenChatProvider(QJsonValue::fromVariant(value));
        QCOMPARE(provider ? int(*provider) : -1, expected);
    }

    void options_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariantList>("expected"); // serialised options
        QTest::newRow("order kept, FB becomes messenger")
            << QVariant(QVariantList{chat("phone", "+84900000001"), chat("FB", " 123 ")})
            << QVariantList{chat("phone", "+84900000001"), chat("messenger", "123")};
        // Of the five elements the last alone survives: the others have an unknown provider, a
        // blank info, a null info and no info key. A bad element is skipped without losing the
        // rest of the list.
        QTest::newRow("unknown provider and empty info skipped")
            << QVariant(QVariantList{chat("signal", "1"), chat("zalo", "   "), chat("zalo", kNull),
                                     QVariantMap{{"provider", "tg"}}, chat("tg", "zxr")})
            << QVariantList{chat("telegram", "zxr")};
        // The list inside the list isn't flattened, so its valid "zalo" option is skipped too.
        QTest::newRow("non-map elements skipped")
            << QVariant(QVariantList{"zalo", 5, kNull, QVariantList{chat("zalo", "1")}, chat("wa", "2")})
            << QVariantList{chat("whatsapp", "2")};
        // A blank or null label costs just the label; the option itself stays.
        QTest::newRow("blank label dropped, label trimmed")
            << QVariant(QVariantList{chat("zalo", "1", "   "), chat("zalo", "2", " Hỗ trợ "), chat("zalo", "3", kNull)})
            << QVariantList{chat("zalo", "1"), chat("zalo", "2", "Hỗ trợ"), chat("zalo", "3")};
        QTest::newRow("numeric info") << QVariant(QVariantList{chat("phone", 84900)}) << QVariantList{chat("phone", "84900")};
        // Whole numbers written as reals keep every digit, without an exponent.
        QTest::newRow("real info of a million") << QVariant(QVariantList{chat("zalo", 1000000.0)})
                                                << QVariantList{chat("zalo", "1000000")};
        // The number is below 2^53, so a double holds it exactly and a lost digit could only come
        // from writing it as text. Qt's default of six significant digits would give 1.00012e+15.
        QTest::newRow("sixteen-digit page id as a real")
            << QVariant(QVariantList{chat("messenger", 1000123456789012.0)})
            << QVariantList{chat("messenger", "1000123456789012")};
        // A single option outside a list isn't accepted as a list of one.
        QTest::newRow("map instead of list") << QVariant(chat("zalo", "1")) << QVariantList{};
        QTest::newRow("text") << QVariant("zalo") << QVariantList{};
        QTest::newRow("null") << kNull << QVariantList{};
        QTest::newRow("missing") << kMissing << QVariantList{};
    }
    void options()
    {
        QFETCH(QVariant, value);
        QFETCH(QVariantList, expected);
        QVariantList actual;
        // Comparing the serialised form also checks the cleaned values: "FB" must come out as
        // "messenger", and an absent label must leave no key.
        for (const auto &option : configuredWith("options", value).options)
            actual.append(option.toJson().toVariantMap());
        QCOMPARE(actual, expected);
    }

    void roundTrip()
    {
        OpenChatSettings settings;
        settings.enabled = true;
        // One option has a label and the other has none, so both forms go through the writer and
        // the reader.
        settings.options = {{OpenChatProvider::telegram, "zxr_help", QStringLiteral("Hỗ trợ")},
                            {OpenChatProvider::whatsapp, "+84900000000", std::nullopt}};
        QCOMPARE(OpenChatSettings::fromJson(settings.toJson()), settings);
        // The comparison above can't show this, because a null label is read back as no label and
        // would compare equal.
        QVERIFY(!settings.toJson()["options"].toArray()[1].toObject().contains("label"));
        // Any name the reader understands would survive the round trip, "tg" included, so the
        // written name is checked by itself.
        QCOMPARE(settings.toJson()["options"].toArray()[0].toObject()["provider"].toString(), QStringLiteral("telegram"));
    }
};

QTEST_GUILESS_MAIN(TestOpenChatSettings)
#include "tst_open_chat_settings.moc"
