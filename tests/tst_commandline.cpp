// The command line: which arguments ask for help or the version, and the
// program itself answering them and exiting without a display.

#include "app/CommandLine.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

// Declaring the metatype lets CommandLineAnswer be used as a QTest data column.
Q_DECLARE_METATYPE(CommandLineAnswer)

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    // Only -v, --version, -h and --help change the answer. Unknown options and file names leave it
    // at Run, and after "--" nothing counts as an option. Help wins over version in either order,
    // and unknown arguments placed before a recognised one do not hide it.
    void answer_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CommandLineAnswer>("expected");
        QTest::newRow("none") << QStringList{} << CommandLineAnswer::Run;
        QTest::newRow("unknown option") << QStringList{"--fullscreen"} << CommandLineAnswer::Run;
        QTest::newRow("unknown short options") << QStringList{"-xyz"} << CommandLineAnswer::Run;
        QTest::newRow("a file name") << QStringList{"channels.m3u"} << CommandLineAnswer::Run;
        QTest::newRow("after the end of options") << QStringList{"--", "--version"} << CommandLineAnswer::Run;
        QTest::newRow("--version") << QStringList{"--version"} << CommandLineAnswer::Version;
        QTest::newRow("-v") << QStringList{"-v"} << CommandLineAnswer::Version;
        QTest::newRow("--help") << QStringList{"--help"} << CommandLineAnswer::Help;
        QTest::newRow("-h") << QStringList{"-h"} << CommandLineAnswer::Help;
        QTest::newRow("help before version") << QStringList{"--version", "--help"} << CommandLineAnswer::Help;
        QTest::newRow("among unknown ones")
            << QStringList{"--bogus", "x", "--version"} << CommandLineAnswer::Version;
    }
    void answer()
    {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLineAnswer, expected);
        // The program name is put in front, as the first entry of the list the program itself
        // receives.
        QCOMPARE(commandLineAnswer(QStringList{"quorvane"} + arguments), expected);
    }

    // The program itself, with no display: it answers on its standard output
    // and exits 0 without opening a window.
    void program_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("expected");
        // The version text is joined to the literal at compile time, so QUORVANE_VERSION must be a
        // string literal.
        QTest::newRow("--version") << QStringList{"--version"}
                                   << QStringList{"Quorvane " QUORVANE_VERSION "\n"};
        QTest::newRow("-v with an unknown option")
            << QStringList{"--bogus", "-v"} << QStringList{"Quorvane " QUORVANE_VERSION "\n"};
        QTest::newRow("--help") << QStringList{"--help"}
                                << QStringList{"Usage: ", "--help", "--version", "QUORVANE_SERVICE_URL",
                                               "QUORVANE_MEDIA_OPTIONS"};
    }
    void program()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, expected);
        // With the display and platform variables removed, no window can open, so the program has
        // to answer without a GUI platform.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(QUORVANE_PROGRAM), arguments);
        // The wait allows up to 30 seconds for the program to exit.
        QVERIFY2(process.waitForFinished(30000), "the program did not exit");
        const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        // One expected text is the whole answer; several are parts of it.
        if (expected.size() == 1)
            QCOMPARE(out, expected.first());
        for (const QString& part : expected)
            QVERIFY2(out.contains(part), qPrintable(out));
        // Nothing at all may be written to standard error.
        QCOMPARE(process.readAllStandardError(), QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
