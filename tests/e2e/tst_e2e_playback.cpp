// The real program plays real multicast streams with libvlc: a click on a
// list item shows that channel's picture in the video area and its name in
// the title; neither a click on the playing channel nor a channel with the
// playing stream's address restarts the stream. Runs inside a network
// namespace of its own (in-netns.sh), so the multicast stays there.

#include "E2EHarness.h"

#include <QElapsedTimer>
#include <QTest>

namespace {

constexpr int tolerance = 60;
// The 16:9 picture fills the width of the video area and leaves bars above
// and below; a quarter of the area is well inside what the picture covers.
constexpr double shownShare = 0.25;
constexpr double absentShare = 0.02;

// The third channel is another name for the second one's stream.
QList<E2EChannel> multicastChannels()
{
    return {
        {1, QStringLiteral("Красный канал"), QColor(0xE0, 0x20, 0x20), QStringLiteral("239.255.42.1"), 5001},
        {2, QStringLiteral("Синий канал"), QColor(0x20, 0x40, 0xE0), QStringLiteral("239.255.42.2"), 5002},
        {3, QStringLiteral("Синий канал HD"), QColor(0x20, 0x40, 0xE0), QStringLiteral("239.255.42.2"), 5002},
    };
}

// A point in the item's text, away from the number column.
QPoint itemPoint(const E2EHarness& harness, int row)
{
    const QRect item = harness.listItemRect(row);
    return {item.left() + 120, item.center().y()};
}

double shareIn(const E2EHarness& harness, const QImage& shot, const E2EChannel& channel)
{
    return E2EHarness::colourShare(shot, harness.videoRect(), channel.colour, tolerance);
}

} // namespace

class TestE2EPlayback : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void clickedChannelsPlayAndThePlayingStreamIsNotRestarted();
};

void TestE2EPlayback::initTestCase()
{
    // Multicast is sent only from inside the namespace made for this run.
    if (QString why; !E2EHarness::inTestNamespace(&why))
        QSKIP(qPrintable(why + QStringLiteral(": the test streams are multicast")));
}

void TestE2EPlayback::clickedChannelsPlayAndThePlayingStreamIsNotRestarted()
{
    E2EHarness harness(multicastChannels());
    const E2EChannel first = harness.channels().at(0);
    const E2EChannel second = harness.channels().at(1);
    const E2EChannel sameStream = harness.channels().at(2);
    QVERIFY2(harness.startDisplay(), qPrintable(harness.error()));
    QVERIFY2(harness.startService(), qPrintable(harness.error()));
    QVERIFY2(harness.startStreams(), qPrintable(harness.error()));
    QVERIFY2(harness.startProgram(), qPrintable(harness.error()));
    QVERIFY2(harness.waitForMainWindow(), qPrintable(harness.error()));
    // As a user does: bring the pointer to the list's edge and wait until
    // the list shows the channels' icons.
    auto showList = [&] {
        if (!harness.keepListOpen())
            return false;
        return E2EHarness::waitUntil(
            [&] {
                const QImage shot = harness.screenshot();
                for (int row = 0; row < 3; ++row) {
                    const QRect icon = harness.listItemRect(row).adjusted(20, 10, -130, -10);
                    if (E2EHarness::colourCount(shot, icon, harness.channels().at(row).colour, 40) < 300)
                        return false;
                }
                return true;
            },
            20000, 100);
    };
    QVERIFY2(showList(), "the channel list did not show the channels");
    QVERIFY(shareIn(harness, harness.screenshot(), first) < absentShare);

    // Clicks a row of the shown list and returns the milliseconds from the
    // click until the video area first shows the channel's colour, or -1.
    auto clickAndTimeFirstFrame = [&](int row, const E2EChannel& channel) -> qint64 {
        if (!harness.moveMouse(itemPoint(harness, row)))
            return -1;
        QTest::qWait(50);
        QElapsedTimer sinceClick;
        sinceClick.start();
        if (!harness.clickHere())
            return -1;
        const bool shown = E2EHarness::waitUntil(
            [&] { return shareIn(harness, harness.screenshot(), channel) >= shownShare; }, 20000, 10);
        return shown ? sinceClick.elapsed() : -1;
    };

    const qint64 firstStart = clickAndTimeFirstFrame(0, first);
    QVERIFY2(firstStart >= 0, "channel 1's picture did not appear in the video area");
    qInfo("first channel: picture %lld ms after the click", firstStart);
    QVERIFY(E2EHarness::waitUntil([&] { return harness.windowTitle() == first.name; }, 5000));

    QVERIFY2(showList(), "the channel list did not come back over the playing channel");
    const qint64 switchTime = clickAndTimeFirstFrame(1, second);
    QVERIFY2(switchTime >= 0, "channel 2's picture did not replace channel 1's");
    qInfo("switch to the second channel: picture %lld ms after the click", switchTime);
    QVERIFY(E2EHarness::waitUntil([&] { return harness.windowTitle() == second.name; }, 5000));
    QVERIFY(shareIn(harness, harness.screenshot(), first) < absentShare);

    // A restart would blank the picture while the stream starts again, for
    // longer than the screenshots here are apart. Clicks a row and watches
    // the picture for a while; returns the lowest share of the colour seen.
    auto clickAndWatch = [&](int row, const E2EChannel& channel) -> double {
        if (!harness.click(itemPoint(harness, row)))
            return -1;
        QElapsedTimer watch;
        watch.start();
        int looks = 0;
        double lowest = 1.0;
        while (watch.elapsed() < 3000) {
            lowest = std::min(lowest, shareIn(harness, harness.screenshot(), channel));
            ++looks;
            QTest::qWait(20);
        }
        qInfo("row %d: lowest share of the playing colour %.2f in %d screenshots", row + 1, lowest, looks);
        return lowest;
    };

    QVERIFY2(showList(), "the channel list did not come back over the playing channel");
    QVERIFY2(clickAndWatch(1, second) >= shownShare, "a second click on the playing channel restarted it");
    QCOMPARE(harness.windowTitle(), second.name);

    // Another channel with the same stream address: its name, but the
    // stream plays on.
    QVERIFY2(showList(), "the channel list did not come back over the playing channel");
    QVERIFY2(clickAndWatch(2, sameStream) >= shownShare,
             "choosing a channel with the playing stream's address restarted the stream");
    QVERIFY(E2EHarness::waitUntil([&] { return harness.windowTitle() == sameStream.name; }, 5000));
    QVERIFY2(harness.programRunning(), qPrintable(harness.programLog()));
}

QTEST_GUILESS_MAIN(TestE2EPlayback)
#include "tst_e2e_playback.moc"
