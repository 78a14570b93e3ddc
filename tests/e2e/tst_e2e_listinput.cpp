// The channel list under a real pointer: with touch-style scrolling on (as
// after start-up), dragging scrolls the list and chooses nothing, and a
// click chooses the channel under it.

#include "E2EHarness.h"

#include <QTest>

namespace {

// More channels than the list shows at once, each icon in a colour of its own.
QList<E2EChannel> twelveChannels()
{
    QList<E2EChannel> channels;
    for (int i = 0; i < 12; ++i)
        channels.append({i + 1, QStringLiteral("Канал %1").arg(i + 1), QColor::fromHsv(i * 30, 220, 230),
                         QStringLiteral("127.0.0.1"), 5001 + i});
    return channels;
}

QRect iconArea(const E2EHarness& harness, int row)
{
    return harness.listItemRect(row).adjusted(20, 10, -130, -10);
}

// The channel whose icon shows in the list's row, or -1.
int channelInRow(const E2EHarness& harness, const QImage& shot, int row)
{
    for (int i = 0; i < harness.channels().size(); ++i) {
        if (E2EHarness::colourCount(shot, iconArea(harness, row), harness.channels().at(i).colour, 30) >= 300)
            return i;
    }
    return -1;
}

} // namespace

class TestE2EListInput : public QObject {
    Q_OBJECT

private slots:
    void aDragScrollsAndAClickChooses();
};

void TestE2EListInput::aDragScrollsAndAClickChooses()
{
    E2EHarness harness(twelveChannels());
    QVERIFY2(harness.startDisplay(), qPrintable(harness.error()));
    QVERIFY2(harness.startService(), qPrintable(harness.error()));
    QVERIFY2(harness.startProgram(), qPrintable(harness.error()));
    QVERIFY2(harness.waitForMainWindow(), qPrintable(harness.error()));
    QVERIFY(harness.keepListOpen());
    QVERIFY2(E2EHarness::waitUntil([&] { return channelInRow(harness, harness.screenshot(), 0) == 0; }, 20000,
                                   100),
             "the list did not show the first channel");

    // Press on the second row, rest a moment as a hand does, drag upwards.
    const QRect second = harness.listItemRect(1);
    const QPoint start(second.left() + 120, second.center().y());
    QVERIFY(harness.moveMouse(start));
    QTest::qWait(50);
    QVERIFY(harness.pressHere());
    QTest::qWait(40);
    for (int step = 1; step <= 12; ++step) {
        QVERIFY(harness.moveMouse(start - QPoint(0, 15 * step)));
        QTest::qWait(15);
    }
    QVERIFY(harness.releaseHere());
    QTest::qWait(1000);
    QVERIFY(harness.keepListOpen());
    QTest::qWait(300);
    const QImage afterDrag = harness.screenshot();
    const int firstShown = channelInRow(harness, afterDrag, 0);
    if (firstShown <= 0)
        harness.keepEvidence(QStringLiteral("drag"));
    QVERIFY2(firstShown > 0, "the drag did not scroll the list");
    QCOMPARE(harness.windowTitle(), QStringLiteral("Quorvane"));

    // A click on a row chooses that channel.
    const QRect row = harness.listItemRect(2);
    const int chosen = channelInRow(harness, afterDrag, 2);
    QVERIFY(chosen >= 0);
    QVERIFY(harness.click({row.left() + 120, row.center().y()}));
    const QString expected = harness.channels().at(chosen).name;
    QVERIFY2(E2EHarness::waitUntil([&] { return harness.windowTitle() == expected; }, 3000, 20),
             qPrintable("the click did not choose " + expected + "; the title is " + harness.windowTitle()));
    QVERIFY2(harness.programRunning(), qPrintable(harness.programLog()));
}

QTEST_GUILESS_MAIN(TestE2EListInput)
#include "tst_e2e_listinput.moc"
