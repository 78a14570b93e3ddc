// The channel list under a real pointer: with touch-style scrolling on (as
// after start-up), dragging scrolls the list and chooses nothing, and a
// click chooses the channel under it. With it off, a drag over the rows
// chooses none of them either.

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

// The icon column of the list, wherever the rows stand after a scroll.
QRect iconColumn(const E2EHarness& harness)
{
    const QRect list = harness.listRect();
    return {list.left() + 30, list.top(), 26, list.height()};
}

// The screen height at which channel's icon is wholly in view, or -1.
int iconCentre(const E2EHarness& harness, const QImage& shot, int channel)
{
    const QColor colour = harness.channels().at(channel).colour;
    const QRect column = iconColumn(harness);
    int first = -1, last = -1;
    for (int y = column.top(); y <= column.bottom(); ++y) {
        if (E2EHarness::colourDistance(shot.pixelColor(column.center().x(), y), colour) <= 30) {
            if (first < 0)
                first = y;
            last = y;
        }
    }
    return first >= 0 && last - first >= 20 ? (first + last) / 2 : -1;
}

// The display, the service and the program, then the pointer at the right
// edge until the list shows its first channel.
bool startWithTheListOut(E2EHarness& harness)
{
    if (!harness.startDisplay() || !harness.startService() || !harness.startProgram() ||
        !harness.waitForMainWindow() || !harness.keepListOpen())
        return false;
    return E2EHarness::waitUntil([&] { return channelInRow(harness, harness.screenshot(), 0) == 0; }, 20000,
                                 100);
}

} // namespace

class TestE2EListInput : public QObject {
    Q_OBJECT

private slots:
    void aDragScrollsAndAClickChooses();
    void withoutTouchScrollingADragChoosesNothing();
};

void TestE2EListInput::aDragScrollsAndAClickChooses()
{
    E2EHarness harness(twelveChannels());
    QVERIFY2(startWithTheListOut(harness), qPrintable(harness.error()));

    // Press on the fifth row, rest a moment as a hand does, drag upwards,
    // staying over the list so that it stays open.
    const QRect fifth = harness.listItemRect(4);
    const QPoint start(fifth.left() + 120, fifth.center().y());
    QVERIFY(harness.moveMouse(start));
    QTest::qWait(50);
    QVERIFY(harness.pressHere());
    QTest::qWait(40);
    for (int step = 1; step <= 12; ++step) {
        QVERIFY(harness.moveMouse(start - QPoint(0, 15 * step)));
        QTest::qWait(15);
    }
    QVERIFY(harness.releaseHere());
    // As a person does, wait until the list has come to rest: a press on a
    // list still gliding only stops it.
    QImage previous;
    QVERIFY2(E2EHarness::waitUntil(
                 [&] {
                     const QImage now = harness.screenshot().copy(harness.listRect());
                     const bool still = now == previous;
                     previous = now;
                     return still;
                 },
                 10000, 300),
             "the list did not come to rest");
    const QImage afterDrag = harness.screenshot();
    // Scrolled: the first channel's icon has left the column, later ones have come in.
    const QRect column = iconColumn(harness);
    const int firstChannelLeft =
        E2EHarness::colourCount(afterDrag, column, harness.channels().at(0).colour, 30);
    int chosen = -1;
    for (int i = 6; i < harness.channels().size() && chosen < 0; ++i) {
        if (iconCentre(harness, afterDrag, i) >= 0)
            chosen = i;
    }
    if (firstChannelLeft > 20 || chosen < 0)
        harness.keepEvidence(QStringLiteral("drag"));
    QVERIFY2(firstChannelLeft <= 20 && chosen >= 0, "the drag did not scroll the list");
    QCOMPARE(harness.windowTitle(), QStringLiteral("Quorvane"));

    // A click on a row chooses that channel.
    QVERIFY(harness.click({harness.listRect().left() + 120, iconCentre(harness, afterDrag, chosen)}));
    const QString expected = harness.channels().at(chosen).name;
    QVERIFY2(E2EHarness::waitUntil([&] { return harness.windowTitle() == expected; }, 3000, 20),
             qPrintable("the click did not choose " + expected + "; the title is " + harness.windowTitle()));
    QVERIFY2(harness.programRunning(), qPrintable(harness.programLog()));
}

void TestE2EListInput::withoutTouchScrollingADragChoosesNothing()
{
    QList<E2EChannel> channels = twelveChannels();
    channels[2].pincode = QStringLiteral("1");
    E2EHarness harness(channels);
    QVERIFY2(startWithTheListOut(harness), qPrintable(harness.error()));

    // Alt, then the menu "сенсор" (the fourth) and its only entry, then Alt
    // again to put the menu bar away.
    QVERIFY(harness.key(QStringLiteral("alt")));
    QTest::qWait(300);
    QVERIFY(harness.click(harness.clientRect().topLeft() + QPoint(20, 10)));
    QTest::qWait(300);
    for (int i = 0; i < 3; ++i)
        QVERIFY(harness.key(QStringLiteral("Right")));
    QVERIFY(harness.key(QStringLiteral("Return")));
    QTest::qWait(300);
    QVERIFY(harness.key(QStringLiteral("alt")));
    QVERIFY(harness.keepListOpen());
    QTest::qWait(500);

    // From the fifth row up to the first, slowly, over the adult channel.
    const QPoint start = harness.listItemPoint(4);
    const QPoint end = harness.listItemPoint(0);
    QVERIFY(harness.moveMouse(start));
    QTest::qWait(50);
    QVERIFY(harness.pressHere());
    for (int step = 1; step <= 16; ++step) {
        QVERIFY(harness.moveMouse(start + (end - start) * step / 16));
        QTest::qWait(40);
    }
    QVERIFY(harness.releaseHere());
    QTest::qWait(1500);

    const bool nothingChosen = harness.windowTitle() == QStringLiteral("Quorvane");
    const bool noDialog = harness.otherWindows().isEmpty();
    if (!nothingChosen || !noDialog)
        harness.keepEvidence(QStringLiteral("drag-without-touch"));
    QVERIFY2(noDialog, "the drag opened a window (the PIN dialog?)");
    QVERIFY2(nothingChosen, qPrintable("the drag chose a channel: the title is " + harness.windowTitle()));

    // A click still chooses.
    QVERIFY(harness.click(harness.listItemPoint(1)));
    const QString expected = harness.channels().at(1).name;
    QVERIFY2(E2EHarness::waitUntil([&] { return harness.windowTitle() == expected; }, 3000, 20),
             qPrintable("the click did not choose " + expected + "; the title is " + harness.windowTitle()));
    QVERIFY2(harness.programRunning(), qPrintable(harness.programLog()));
}

QTEST_GUILESS_MAIN(TestE2EListInput)
#include "tst_e2e_listinput.moc"
