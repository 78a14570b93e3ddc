// The real program on a virtual display: the channel list arrives from the
// demo service and shows each channel's icon in its row; without a service a
// message box appears and the program goes on.

#include "E2EHarness.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTest>

namespace {

constexpr int tolerance = 40;

// Around the icon's centre in a row: a 3 px margin, a 25 px number column,
// then the 26 px icon centred in a 30 px column. The search area is a little
// larger than the icon, so a frame or a pixel of rounding does not matter.
QRect iconSearchArea(const QRect& item)
{
    const QPoint centre(item.left() + 3 + 25 + 15, item.top() + 32);
    return {centre.x() - 16, centre.y() - 16, 32, 32};
}

// Which channel's colour fills each row's icon, as "1 2 3 4"; "-" for none.
QString iconsShown(const E2EHarness& harness, const QImage& shot)
{
    QStringList rows;
    for (int row = 0; row < harness.channels().size(); ++row) {
        const QRect area = iconSearchArea(harness.listItemRect(row));
        QString shown = QStringLiteral("-");
        for (const E2EChannel& c : harness.channels())
            // Most of a 26 x 26 icon.
            if (E2EHarness::colourCount(shot, area, c.colour, tolerance) >= 400)
                shown = QString::number(c.no);
        rows << shown;
    }
    return rows.join(QLatin1Char(' '));
}

QString expectedIcons(const E2EHarness& harness)
{
    QStringList rows;
    for (const E2EChannel& c : harness.channels())
        rows << QString::number(c.no);
    return rows.join(QLatin1Char(' '));
}

} // namespace

class TestE2EChannelList : public QObject {
    Q_OBJECT

private slots:
    void listShowsEachChannelsIconInItsRow();
    void unreachableServiceShowsAMessageAndTheProgramGoesOn();
    void altShowsTheMenuWhoseExitEndsTheProgram();
    void withoutAWindowManagerTheListIsStillAskedFor();
};

void TestE2EChannelList::listShowsEachChannelsIconInItsRow()
{
    E2EHarness harness(E2EHarness::fourChannels());
    QVERIFY2(harness.startDisplay(), qPrintable(harness.error()));
    QVERIFY2(harness.startService(), qPrintable(harness.error()));
    QElapsedTimer sinceStart;
    sinceStart.start();
    QVERIFY2(harness.startProgram(), qPrintable(harness.error()));
    QVERIFY2(harness.waitForMainWindow(), qPrintable(harness.error()));
    QVERIFY(harness.keepListOpen());

    const QString expected = expectedIcons(harness);
    QString shown;
    E2EHarness::waitUntil(
        [&] {
            shown = iconsShown(harness, harness.screenshot());
            return shown == expected;
        },
        20000, 20);
    QCOMPARE(shown, expected);
    qInfo("start of the program to a filled list: %lld ms", sinceStart.elapsed());

    QCOMPARE(harness.windowTitle(), QStringLiteral("Quorvane"));
    // The status line tells what happened: some text is drawn there.
    QVERIFY2(E2EHarness::inkCount(harness.screenshot(), harness.statusLineRect()) >= 20,
             "the status line is empty");
    QVERIFY(harness.otherWindows().isEmpty());
    QVERIFY(harness.programRunning());
}

void TestE2EChannelList::unreachableServiceShowsAMessageAndTheProgramGoesOn()
{
    E2EHarness harness(E2EHarness::fourChannels());
    // A loopback port on which nothing listens.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 closedPort = probe.serverPort();
    probe.close();
    harness.setServiceUrl(QStringLiteral("http://127.0.0.1:%1/index.php").arg(closedPort));

    QVERIFY2(harness.startDisplay(), qPrintable(harness.error()));
    QVERIFY2(harness.startProgram(), qPrintable(harness.error()));
    QVERIFY2(harness.waitForMainWindow(), qPrintable(harness.error()));

    QList<quint64> boxes;
    QVERIFY2(E2EHarness::waitUntil([&] { return !(boxes = harness.otherWindows()).isEmpty(); }, 15000, 100),
             "no message box appeared");
    QCOMPARE(boxes.size(), 1);
    QTest::qWait(1000);
    QVERIFY2(harness.programRunning(), qPrintable(harness.programLog()));

    // Dismissed, the box goes and the main window stays, with no channels.
    QVERIFY(harness.key(QStringLiteral("Return"), boxes.first()));
    QVERIFY2(E2EHarness::waitUntil([&] { return harness.otherWindows().isEmpty(); }, 5000, 100),
             "the message box did not close");
    QTest::qWait(500);
    QVERIFY2(harness.programRunning(), qPrintable(harness.programLog()));
    QCOMPARE(harness.windowTitle(), QStringLiteral("Quorvane"));
    QVERIFY(harness.keepListOpen());
    QTest::qWait(500);
    QCOMPARE(iconsShown(harness, harness.screenshot()), QStringLiteral("- - - -"));
    QVERIFY2(E2EHarness::inkCount(harness.screenshot(), harness.statusLineRect()) >= 20,
             "the status line is empty");
}

void TestE2EChannelList::altShowsTheMenuWhoseExitEndsTheProgram()
{
    E2EHarness harness(E2EHarness::fourChannels());
    QVERIFY2(harness.startDisplay(), qPrintable(harness.error()));
    QVERIFY2(harness.startService(), qPrintable(harness.error()));
    QVERIFY2(harness.startProgram(), qPrintable(harness.error()));
    QVERIFY2(harness.waitForMainWindow(), qPrintable(harness.error()));
    QVERIFY(harness.keepListOpen());
    QVERIFY(E2EHarness::waitUntil(
        [&] { return iconsShown(harness, harness.screenshot()) == expectedIcons(harness); }, 20000, 50));

    // Without a menu bar the video area starts at the client area's top; the
    // Alt key brings the bar in above it and pushes the list down.
    QVERIFY(harness.key(QStringLiteral("alt")));
    QString shown;
    QVERIFY2(E2EHarness::waitUntil(
                 [&] {
                     shown = iconsShown(harness, harness.screenshot());
                     return shown != expectedIcons(harness);
                 },
                 5000, 50),
             "the menu bar did not appear");

    // The first menu is "Файл", its last entry "выход".
    const QRect client = harness.clientRect();
    QVERIFY(harness.click(client.topLeft() + QPoint(20, 10)));
    QTest::qWait(500);
    QVERIFY(harness.key(QStringLiteral("Up")));
    QVERIFY(harness.key(QStringLiteral("Return")));
    QVERIFY2(E2EHarness::waitUntil([&] { return !harness.programRunning(); }, 10000, 100),
             "the program did not end");
    QCOMPARE(harness.programExitCode(), 0);
}

void TestE2EChannelList::withoutAWindowManagerTheListIsStillAskedFor()
{
    // A kiosk or set-top box may run no window manager; nothing activates the
    // window there but the program itself.
    E2EHarness harness(E2EHarness::fourChannels());
    QVERIFY2(harness.startDisplay(E2EHarness::WindowManager::None), qPrintable(harness.error()));
    QVERIFY2(harness.startService(), qPrintable(harness.error()));
    QVERIFY2(harness.startProgram(), qPrintable(harness.error()));
    QVERIFY2(
        E2EHarness::waitUntil([&] { return harness.serviceLog().contains("POST /index.php"); }, 15000, 100),
        qPrintable("the channel list was never asked for\n" + harness.serviceLog()));
    QVERIFY(harness.programRunning());
}

QTEST_GUILESS_MAIN(TestE2EChannelList)
#include "tst_e2e_channellist.moc"
