// The real program plays real multicast streams with libvlc: a click on a
// list item shows that channel's picture in the video area and its name in
// the title; neither a click on the playing channel nor a channel with the
// playing stream's address restarts the stream. Runs inside a network
// namespace of its own (in-netns.sh), so the multicast stays there.

#include "E2EHarness.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <functional>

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
    void theListAndThePanelSlideAwayAndComeBack();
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
    QVERIFY2(harness.startPlaying(), qPrintable(harness.error()));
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
        if (!harness.moveMouse(harness.listItemPoint(row)))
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
    // The busy indicator turns in the middle of the video area, dark there,
    // until the picture moves.
    const QRect video = harness.videoRect();
    const QRect indicator(video.center() - QPoint(5, 8), QSize(10, 16));
    qInfo("switch to the second channel: picture %lld ms after the click", switchTime);
    QVERIFY(E2EHarness::waitUntil([&] { return harness.windowTitle() == second.name; }, 5000));
    QVERIFY(shareIn(harness, harness.screenshot(), first) < absentShare);

    // The streams' box moves every frame, so while a stream plays the video
    // area changes many times a second. A restart freezes or blanks it while
    // the stream is opened again and waits for a key frame, which takes far
    // longer; the last frame may stay, so its colour alone proves nothing.
    // Screenshots as fast as they come for durationMs, after action.
    using Watched = E2EHarness::PictureWatch;
    auto watchPicture = [&](const E2EChannel& channel, int durationMs, const std::function<bool()>& action) {
        if (!action())
            return Watched{-1, -1, 0};
        return harness.watchPicture(video, channel.colour, tolerance, durationMs);
    };
    // Several frame times, so that a busy machine's late frame is no restart,
    // and well below the time a restart takes.
    constexpr qint64 stillLimitMs = 250;

    // The first frame comes before the stream's buffer has filled and stays
    // until it has; only then does the picture move. The busy indicator's own
    // turning is no motion.
    auto waitUntilMoving = [&] {
        QImage previous;
        QElapsedTimer sinceChange, sinceStill;
        sinceChange.start();
        sinceStill.start();
        return E2EHarness::waitUntil(
            [&] {
                QImage picture = harness.screenshot().copy(video);
                QPainter(&picture).fillRect(indicator.translated(-video.topLeft()).adjusted(-15, -15, 15, 15),
                                            Qt::black);
                if (picture != previous) {
                    previous = picture;
                    sinceChange.restart();
                } else if (sinceChange.elapsed() > stillLimitMs) {
                    sinceStill.restart();
                }
                return sinceStill.elapsed() >= 1000;
            },
            10000, 10);
    };
    QVERIFY2(waitUntilMoving(), "the second channel's picture did not start moving");
    QVERIFY2(E2EHarness::waitUntil(
                 [&] {
                     return E2EHarness::colourShare(harness.screenshot(), indicator, second.colour, tolerance) >=
                            0.8;
                 },
                 1000, 20),
             "the busy indicator stayed over the moving picture");
    const Watched playing = watchPicture(second, 3000, [] { return true; });
    qInfo("while playing: picture still for at most %lld ms in %d screenshots", playing.longestStillMs,
          playing.looks);
    QVERIFY2(playing.longestStillMs >= 0 && playing.longestStillMs <= stillLimitMs,
             "the playing picture stood still too long without any click");

    const struct {
        int row;
        E2EChannel channel;
        const char* restarted;
    } stillPlaying[] = {
        // Selecting the chosen row again is no choice at all.
        {1, second, "a second click on the playing channel restarted it"},
        // Another channel with the same stream address: its name, but the
        // stream plays on.
        {2, sameStream, "choosing a channel with the playing stream's address restarted the stream"},
    };
    for (const auto& c : stillPlaying) {
        QVERIFY2(showList(), "the channel list did not come back over the playing channel");
        const Watched seen =
            watchPicture(c.channel, 3000, [&] { return harness.click(harness.listItemPoint(c.row)); });
        qInfo("row %d: picture still for at most %lld ms, lowest share of its colour %.2f, %d screenshots",
              c.row + 1, seen.longestStillMs, seen.lowestShare, seen.looks);
        QVERIFY2(seen.longestStillMs >= 0, "the click on the row failed");
        QVERIFY2(seen.longestStillMs <= stillLimitMs && seen.lowestShare >= shownShare, c.restarted);
        QVERIFY(E2EHarness::waitUntil([&] { return harness.windowTitle() == c.channel.name; }, 5000));
    }

    // A click on the playing picture, then the Alt key: the menu bar comes in
    // above the window's contents and pushes the list's icons down; Alt again
    // takes it away.
    auto iconsInPlace = [&] {
        const QImage shot = harness.screenshot();
        // The middle of the first row's icon, which the menu bar's height moves it off.
        const QRect row = harness.listItemRect(0);
        const QRect iconMiddle(row.left() + 3 + 25 + 14 - 5, row.center().y() - 5, 10, 10);
        return E2EHarness::colourCount(shot, iconMiddle, first.colour, 40) >= 60;
    };
    QVERIFY2(showList(), "the channel list did not come back over the playing channel");
    QVERIFY(harness.click(harness.videoRect().center()));
    QVERIFY(harness.keepListOpen());
    QVERIFY(E2EHarness::waitUntil(iconsInPlace, 5000, 50));
    QVERIFY(harness.key(QStringLiteral("alt")));
    QVERIFY2(E2EHarness::waitUntil([&] { return !iconsInPlace(); }, 5000, 50),
             "Alt after a click on the docked player did not show the menu bar");
    QVERIFY(harness.key(QStringLiteral("alt")));
    QVERIFY2(E2EHarness::waitUntil(iconsInPlace, 5000, 50), "the second Alt did not take the menu bar away");
    QVERIFY2(harness.programRunning(), qPrintable(harness.programLog()));
}

void TestE2EPlayback::theListAndThePanelSlideAwayAndComeBack()
{
    E2EHarness harness(multicastChannels());
    const E2EChannel first = harness.channels().at(0);
    QVERIFY2(harness.startPlaying(), qPrintable(harness.error()));
    const QRect client = harness.clientRect();
    const QRect list = harness.listRect();

    // What a person sees: the first row's icon where the open list shows it;
    // the control panel's light face under the volume slider, where the
    // collapsed panel leaves the video area's black.
    auto listShown = [&] {
        const QRect row = harness.listItemRect(0);
        const QRect iconMiddle(row.left() + 3 + 25 + 14 - 5, row.center().y() - 5, 10, 10);
        return E2EHarness::colourCount(harness.screenshot(), iconMiddle, first.colour, 40) >= 60;
    };
    const QRect underSlider(client.left() + 60, client.bottom() - 45, 60, 10);
    auto panelShown = [&] {
        return E2EHarness::colourShare(harness.screenshot(), underSlider, Qt::black, 40) < 0.5;
    };
    // The picture where the list stood: the video has grown into its place.
    const QRect formerList(list.left() + 20, list.top() + list.height() / 2 - 20, list.width() - 40, 40);
    auto pictureWhereTheListWas = [&] {
        return E2EHarness::colourShare(harness.screenshot(), formerList, first.colour, tolerance) >= 0.5;
    };

    QVERIFY(harness.keepListOpen());
    QVERIFY2(E2EHarness::waitUntil(listShown, 20000, 100), "the list did not show the channels");
    QVERIFY(harness.click(harness.listItemPoint(0)));
    QVERIFY2(E2EHarness::waitUntil(
                 [&] { return shareIn(harness, harness.screenshot(), first) >= shownShare; }, 20000, 50),
             "the first channel did not play");

    // The pointer away from the window: both slide away about a second later,
    // and the picture grows into their place.
    const QPoint away(5, 5);
    QVERIFY(harness.moveMouse(away));
    QTest::qWait(600);
    QVERIFY2(listShown(), "the list went before a second had passed");
    // All the while the picture stays in the middle of the video area: the
    // player window follows the growing area without going black.
    const QRect middle = harness.videoRect().adjusted(40, 120, -40, -120);
    double lowest = 1.0;
    QVERIFY2(E2EHarness::waitUntil(
                 [&] {
                     const QImage shot = harness.screenshot();
                     lowest =
                         std::min(lowest, E2EHarness::colourShare(shot, middle, first.colour, tolerance));
                     return !listShown() && !panelShown();
                 },
                 4000, 5),
             "the list and the panel did not slide away");
    QVERIFY2(lowest >= 0.5,
             qPrintable(QStringLiteral("the picture went while the video area grew (%1 of it left)")
                            .arg(lowest, 0, 'f', 2)));
    QVERIFY2(E2EHarness::waitUntil(pictureWhereTheListWas, 4000, 50),
             "the picture did not grow into the list's place");
    QVERIFY2(E2EHarness::inkCount(harness.screenshot(), harness.statusLineRect()) >= 20,
             "the collapsed panel hides the status line");
    harness.keepEvidence(QStringLiteral("slid-away"));

    // At the right edge the list comes back; at the bottom edge the panel.
    QVERIFY(harness.moveMouse({client.right() - 10, client.center().y()}));
    QVERIFY2(E2EHarness::waitUntil(listShown, 2000, 50), "the list did not come back at the right edge");
    QVERIFY(harness.moveMouse({client.left() + 200, client.bottom() - 5}));
    QVERIFY2(E2EHarness::waitUntil(panelShown, 2000, 50), "the panel did not come back at the bottom edge");

    // A button held down in the list keeps it open while the pointer is away;
    // after the release it slides away about a second later.
    QVERIFY(harness.moveMouse(harness.listItemPoint(2) + QPoint(0, 100)));
    QTest::qWait(100);
    QVERIFY(harness.pressHere());
    QVERIFY(harness.moveMouse(away));
    QTest::qWait(2500);
    QVERIFY2(listShown(), "the list closed while a button was held down in it");
    QVERIFY(harness.releaseHere());
    QTest::qWait(500);
    QVERIFY2(listShown(), "the list went at once after the release");
    QVERIFY2(E2EHarness::waitUntil([&] { return !listShown(); }, 3000, 50),
             "the list did not slide away after the release");
    QVERIFY2(harness.programRunning(), qPrintable(harness.programLog()));
}

QTEST_GUILESS_MAIN(TestE2EPlayback)
#include "tst_e2e_playback.moc"
