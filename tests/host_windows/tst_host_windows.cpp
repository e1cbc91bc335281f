/*
 * Checks the Windows host's helpers for arguments, DPI scaling and title bar colour, along with
 * the texts and numbers of its resource header and manifest. The helpers are called directly with
 * plain values, so no window or Windows API takes part. The tests share no state and can run in
 * any order. Two of them are table-driven: the _data slot fills the rows, and the slot of the same
 * name runs once for each row.
 */
#include "command_line_arguments.h"
#include "dpi_scaling.h"
#include "package_version.h"
#include "resources/resource.h"
#include "title_bar_theme.h"
#include "window_parameters.h"

#include <QFile>
#include <QtTest>

// The Windows host's platform-neutral parts, built and run here as on Windows.
class TestHostWindows : public QObject
{
    Q_OBJECT

private slots:
    void argumentsConvertToUtf8_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QByteArray>("utf8");
        QTest::newRow("ASCII") << QString("--flag") << QByteArray("--flag");
        QTest::newRow("Vietnamese") << QString::fromUtf8("Tiếng Việt") << QByteArray("Ti\xe1\xba\xbfng Vi\xe1\xbb\x87t");
        QTest::newRow("outside the BMP, a surrogate pair") << QString::fromUtf8("😀") << QByteArray("\xf0\x9f\x98\x80");
        QTest::newRow("empty") << QString() << QByteArray();
        // An unpaired surrogate has no UTF-8 form. The whole argument then becomes empty, and the
        // valid "x" beside it is dropped too.
        QTest::newRow("lone high surrogate") << QString(QChar(0xD800)) + "x" << QByteArray();
        QTest::newRow("lone low surrogate") << "x" + QString(QChar(0xDC00)) << QByteArray();
        QTest::newRow("high surrogate at the end") << "abc" + QString(QChar(0xDBFF)) << QByteArray();
        QTest::newRow("pair in the wrong order") << QString(QChar(0xDC00)) + QChar(0xD800) << QByteArray();
    }

    void argumentsConvertToUtf8()
    {
        QFETCH(QString, argument);
        QFETCH(QByteArray, utf8);
        // The view borrows the buffer of argument, which stays alive and unchanged until the
        // comparison is done.
        const std::u16string_view wide(reinterpret_cast<const char16_t *>(argument.utf16()), size_t(argument.size()));
        QCOMPARE(QByteArray::fromStdString(utf8Argument(wide)), utf8);
    }

    void programPathDroppedAndEveryPositionKept()
    {
        // The surrogate is appended at run time because a literal may not name one. The string
        // needs a variable of its own: commandLine holds only views, and a view of a temporary
        // would dangle.
        const std::u16string invalid = u"bad" + std::u16string(1, char16_t(0xD800));
        const std::vector<std::u16string_view> commandLine = {u"C:\\ZXR Study\\zxrstudy.exe", u"first", invalid, u"",
                                                              u"l\u1ea7n cu\u1ed1i"};
        // The bad argument leaves an empty entry behind instead of vanishing, so "first" stays at
        // 0 and the last argument at 3. The first empty entry is the bad one, the second was empty
        // from the start.
        const std::vector<std::string> expected = {"first", "", "", "l\xe1\xba\xa7n cu\xe1\xbb\x91i"};
        QVERIFY(entryPointArguments(commandLine) == expected);
        QVERIFY(entryPointArguments({u"zxrstudy.exe"}).empty());
        QVERIFY(entryPointArguments({}).empty()); // a failed split
    }

    void windowScalesWithTheMonitorDpi_data()
    {
        // Sizes scale by dpi / 96 and drop the fraction: at 120 the origin 10 gives 12.5, so 12,
        // and the width 1280 gives 1600.
        QTest::addColumn<unsigned>("dpi");
        QTest::addColumn<QRect>("window");
        QTest::newRow("100 %") << 96u << QRect(10, 10, 1280, 720);
        QTest::newRow("125 %, 12.5 truncated") << 120u << QRect(12, 12, 1600, 900);
        QTest::newRow("150 %") << 144u << QRect(15, 15, 1920, 1080);
        QTest::newRow("175 %, 17.5 truncated") << 168u << QRect(17, 17, 2240, 1260);
        QTest::newRow("200 %") << 192u << QRect(20, 20, 2560, 1440);
        QTest::newRow("odd DPI 97: 1293.33 and 727.58 truncated") << 97u << QRect(10, 10, 1293, 727);
    }

    void windowScalesWithTheMonitorDpi()
    {
        QFETCH(unsigned, dpi);
        QFETCH(QRect, window);
        QCOMPARE(QRect(scaleForDpi(ZXR_WINDOW_ORIGIN_X, dpi), scaleForDpi(ZXR_WINDOW_ORIGIN_Y, dpi),
                       scaleForDpi(ZXR_WINDOW_WIDTH, dpi), scaleForDpi(ZXR_WINDOW_HEIGHT, dpi)),
                 window);
    }

    void titleBarFollowsAppsUseLightTheme()
    {
        QCOMPARE(darkTitleBarFor(0u), std::optional<bool>(true));
        QCOMPARE(darkTitleBarFor(1u), std::optional<bool>(false));
        QCOMPARE(darkTitleBarFor(2u), std::optional<bool>(false)); // any value but 0 is light
        QCOMPARE(darkTitleBarFor(0xFFFFFFFFu), std::optional<bool>(false));
        QCOMPARE(darkTitleBarFor(std::nullopt), std::optional<bool>()); // unreadable: leave it alone
    }

    void resourceTexts()
    {
        QCOMPARE(IDI_APP_ICON, 101);
        // The program's properties and the updater's comparison read what the footer shows (the
        // default, 1.0.0+32, is host_windows/version's).
        QCOMPARE(QByteArray(ZXR_VERSION_TEXT), QByteArray(ZXR_PACKAGE_VERSION "+" ZXR_PACKAGE_BUILD_NUMBER));
        // The macro expands to a comma-separated list. Joining its four numbers again must give
        // the version text, so the numeric and the text form cannot drift apart: 1, 0, 0, 32 gives
        // 1.0.0+32.
        const int numbers[] = {ZXR_VERSION_NUMBERS};
        QCOMPARE(QStringLiteral("%1.%2.%3+%4").arg(numbers[0]).arg(numbers[1]).arg(numbers[2]).arg(numbers[3]),
                 QStringLiteral(ZXR_VERSION_TEXT));
        QCOMPARE(QByteArray(ZXR_PRODUCT_NAME), QByteArray("ZXR Study"));
        QCOMPARE(QByteArray(ZXR_FILE_DESCRIPTION), QByteArray("ZXR Study"));
        QCOMPARE(QByteArray(ZXR_INTERNAL_NAME), QByteArray("zxrstudy"));
        QCOMPARE(QByteArray(ZXR_ORIGINAL_FILE_NAME), QByteArray(ZXR_INTERNAL_NAME ".exe"));
        QCOMPARE(QByteArray(ZXR_WINDOW_TITLE), QByteArray("ZXR Study"));

        // The path is fixed at build time, so the test does not depend on the working directory.
        QFile manifest(QStringLiteral(ZXR_HOST_SOURCE_DIR "/resources/app.manifest"));
        QVERIFY(manifest.open(QIODevice::ReadOnly));
        const QByteArray text = manifest.readAll();
        QVERIFY(text.contains("<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>"));
        // The brackets on both sides make this the element's whole text; a list with a fallback
        // mode would not match.
        QVERIFY(text.contains(">PerMonitorV2</dpiAwareness>"));
        QVERIFY(text.contains("<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>"));
    }
};

QTEST_APPLESS_MAIN(TestHostWindows)

#include "tst_host_windows.moc"
