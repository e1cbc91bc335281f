// The program's own options: answered before any window, Qt's options let through, mistakes
// reported with exit code 2.
#include "app/command_line.h"
#include "platform/package_info.h"

#include <QtTest>

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void outcome_data()
    {
        // outputStart and errorStart are prefixes; an empty one demands that the text stays empty.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("run");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("outputStart");
        QTest::addColumn<QString>("errorStart");
        const PackageInfo build = buildPackageInfo();
        // With version 1.2.3 and build number 45 this gives "ZXR Study 1.2.3+45" and a line break.
        const QString version = QStringLiteral("ZXR Study %1+%2\n").arg(build.version, build.buildNumber);
        QTest::newRow("no options") << QStringList{"zxrstudy"} << true << 0 << "" << "";
        QTest::newRow("--version") << QStringList{"zxrstudy", "--version"} << false << 0 << version << "";
        // The program is started by its full path here, and the text must be the same as for the
        // bare name.
        QTest::newRow("-v") << QStringList{"/usr/bin/zxrstudy", "-v"} << false << 0 << version << "";
        QTest::newRow("--help") << QStringList{"/usr/bin/zxrstudy", "--help"} << false << 0
                                << "Usage: zxrstudy [option]" << "";
        // "offscreen" belongs to -platform; read by itself it would be a stray argument, which
        // ends with code 2 instead of showing the help.
        QTest::newRow("help after Qt's option") << QStringList{"zxrstudy", "-platform", "offscreen", "-h"} << false << 0
                                                << "Usage: zxrstudy" << "";
        // Three shapes of Qt option: value as the next argument, value after an equals sign, and
        // no value.
        QTest::newRow("Qt's options run") << QStringList{"zxrstudy", "-platform", "offscreen", "--style=Basic", "-reverse"}
                                          << true << 0 << "" << "";
        // A Qt option's value is not read as an option of ours.
        QTest::newRow("value like an option") << QStringList{"zxrstudy", "-title", "--help"} << true << 0 << "" << "";
        QTest::newRow("unknown long") << QStringList{"zxrstudy", "--fullscreen"} << false << 2 << ""
                                      << "zxrstudy: unknown option '--fullscreen'\nTry 'zxrstudy --help'";
        QTest::newRow("unknown short") << QStringList{"zxrstudy", "-x"} << false << 2 << ""
                                       << "zxrstudy: unknown option '-x'";
        QTest::newRow("stray argument") << QStringList{"zxrstudy", "course.txt"} << false << 2 << ""
                                        << "zxrstudy: unexpected argument 'course.txt'";
        // The earlier mistake wins over the later request for help, so a script sees code 2 and
        // not 0.
        QTest::newRow("mistake before help") << QStringList{"zxrstudy", "--bogus", "--help"} << false << 2 << ""
                                             << "zxrstudy: unknown option '--bogus'";
    }

    void outcome()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, run);
        QFETCH(int, exitCode);
        QFETCH(QString, outputStart);
        QFETCH(QString, errorStart);
        const CommandLineOutcome outcome = readCommandLine(arguments);
        QCOMPARE(outcome.run, run);
        QCOMPARE(outcome.exitCode, exitCode);
        // Emptiness is compared first because startsWith("") is true for any text: the prefix
        // checks below would let unwanted output pass.
        QCOMPARE(outcome.output.isEmpty(), outputStart.isEmpty());
        QCOMPARE(outcome.error.isEmpty(), errorStart.isEmpty());
        // The received text is given as the failure message, since a bare false would not show
        // what was printed.
        QVERIFY2(outputStart.isEmpty() || outcome.output.startsWith(outputStart), qPrintable(outcome.output));
        QVERIFY2(errorStart.isEmpty() || outcome.error.startsWith(errorStart), qPrintable(outcome.error));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
