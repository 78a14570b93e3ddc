// An adult channel in the real program, as a person meets it: choosing it
// opens "Pin" while the channel before plays on; the demo service refuses a
// wrong PIN and the dialog stays; the right PIN plays the channel; some ten
// seconds after leaving it the PIN is forgotten and the dialog asks again;
// Escape and "отмена" go back to the channel before without restarting it.
// Runs inside a network namespace of its own (in-netns.sh), so the multicast
// stays there.

#include "E2EHarness.h"

#include <QElapsedTimer>
#include <QTest>

#include <algorithm>

namespace {

constexpr int tolerance = 60;
constexpr double shownShare = 0.25;
// The demo service's PIN, and one it refuses; the latter is long enough that
// no log line holds it by chance.
const QString rightPin = QStringLiteral("1234");
const QString wrongPin = QStringLiteral("86420975");

QList<E2EChannel> channels()
{
    E2EChannel adult{3, QStringLiteral("Ночной 18+"), QColor(0x20, 0xC0, 0x40),
                     QStringLiteral("239.255.43.3"), 5003};
    adult.pincode = QStringLiteral("1");
    return {
        {1, QStringLiteral("Красный канал"), QColor(0xE0, 0x20, 0x20), QStringLiteral("239.255.43.1"), 5001},
        {2, QStringLiteral("Синий канал"), QColor(0x20, 0x40, 0xE0), QStringLiteral("239.255.43.2"), 5002},
        adult,
    };
}

// What a person looks at and does: the video area's colours, the window's
// title, the "Pin" dialog, and a click on a list row with the list brought out.
struct PinScene {
    E2EHarness& harness;

    double share(const E2EChannel& channel) const
    {
        return E2EHarness::colourShare(harness.screenshot(), harness.videoRect(), channel.colour, tolerance);
    }
    bool shows(const E2EChannel& channel) const
    {
        return E2EHarness::waitUntil([&] { return share(channel) >= shownShare; }, 20000, 50);
    }
    bool titled(const E2EChannel& channel) const
    {
        return E2EHarness::waitUntil([&] { return harness.windowTitle() == channel.name; }, 5000);
    }
    quint64 pinWindow() const { return harness.windowTitled(QStringLiteral("Pin")); }
    bool pinAsked() const
    {
        return E2EHarness::waitUntil([&] { return pinWindow() != 0; }, 10000);
    }
    bool pinGone() const
    {
        return E2EHarness::waitUntil([&] { return pinWindow() == 0; }, 10000);
    }
    bool choose(int row) const
    {
        if (!harness.keepListOpen())
            return false;
        QTest::qWait(300);
        return harness.click(harness.listItemPoint(row));
    }
};

} // namespace

class TestE2EPin : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void adultChannelAsksForThePin();
    void aReloadDoesNotKeepThePin();
};

void TestE2EPin::initTestCase()
{
    if (QString why; !E2EHarness::inTestNamespace(&why))
        QSKIP(qPrintable(why + QStringLiteral(": the test streams are multicast")));
}

void TestE2EPin::adultChannelAsksForThePin()
{
    E2EHarness harness(channels());
    const E2EChannel red = harness.channels().at(0);
    const E2EChannel blue = harness.channels().at(1);
    const E2EChannel adult = harness.channels().at(2);
    QVERIFY2(harness.startPlaying(), qPrintable(harness.error()));
    const PinScene scene{harness};

    auto pinRequests = [&] { return int(harness.serviceLog().count(QStringLiteral("POST"))) - 1; };
    // The video area for durationMs: the longest time it stood still and the
    // lowest share of the channel's colour.
    auto watch = [&](const E2EChannel& channel, int durationMs, qint64* longestStill, double* lowestShare) {
        const E2EHarness::PictureWatch seen =
            harness.watchPicture(harness.videoRect(), channel.colour, tolerance, durationMs);
        *longestStill = seen.longestStillMs;
        *lowestShare = seen.lowestShare;
    };
    constexpr qint64 stillLimitMs = 250;
    // While the video area changes size.
    constexpr qint64 resizedStillLimitMs = 1000;
    constexpr qint64 resizedAbsentLimitMs = 500;
    // A new stream's first frame stays until its buffer has filled; only then
    // does the picture move.
    auto moving = [&](const E2EChannel& channel) {
        return E2EHarness::waitUntil(
            [&] {
                qint64 longest = 0;
                double lowestShare = 0;
                watch(channel, 1000, &longest, &lowestShare);
                return longest <= stillLimitMs && lowestShare >= shownShare;
            },
            15000, 10);
    };

    // As a user does: the pointer at the list's edge until the channels' icons show.
    QVERIFY(harness.keepListOpen());
    QVERIFY2(E2EHarness::waitUntil(
                 [&] {
                     const QImage shot = harness.screenshot();
                     for (int row = 0; row < 3; ++row) {
                         const QRect icon = harness.listItemRect(row).adjusted(20, 10, -130, -10);
                         if (E2EHarness::colourCount(shot, icon, harness.channels().at(row).colour, 40) < 300)
                             return false;
                     }
                     return true;
                 },
                 20000, 100),
             "the channel list did not show the channels");
    QVERIFY(scene.choose(0));
    QVERIFY2(scene.shows(red), "the first channel did not play");
    QVERIFY(scene.titled(red));
    QVERIFY2(moving(red), "the first channel's picture did not start moving");

    // The adult channel asks first; the red channel plays on.
    QVERIFY(scene.choose(2));
    QVERIFY2(scene.pinAsked(), "no \"Pin\" dialog for the adult channel");
    qint64 still = 0;
    double lowest = 0;
    watch(red, 1500, &still, &lowest);
    qInfo("while asked: picture still for at most %lld ms, lowest share %.2f", still, lowest);
    QVERIFY2(still <= stillLimitMs && lowest >= shownShare,
             "the channel before stopped while the PIN is asked");
    QCOMPARE(harness.windowTitle(), red.name);
    QCOMPARE(pinRequests(), 0);

    // Its frame's centre lies on the video area's lower right corner, counted
    // from the main window's frame corner rather than its client area's. The
    // video area ends above the control panel, open (70) or collapsed (20).
    const quint64 dialog = scene.pinWindow();
    const QRectF dialogFrame = harness.clientRectOf(dialog).marginsAdded(harness.frameExtentsOf(dialog));
    const QRect client = harness.clientRect();
    const QMargins mainExtents = harness.frameExtentsOf(harness.mainWindow());
    const QPointF centre(dialogFrame.x() + dialogFrame.width() / 2,
                         dialogFrame.y() + dialogFrame.height() / 2);
    const double cornerX = client.left() - mainExtents.left() + client.width() - 200;
    const double panelOpenY = client.top() - mainExtents.top() + client.height() - 70;
    qInfo("dialog frame centre (%.1f, %.1f), main frame extents left %d top %d", centre.x(), centre.y(),
          mainExtents.left(), mainExtents.top());
    QVERIFY(mainExtents.top() > 0);
    QVERIFY(qAbs(centre.x() - cornerX) <= 1);
    QVERIFY(qAbs(centre.y() - panelOpenY) <= 1 || qAbs(centre.y() - (panelOpenY + 50)) <= 1);

    // A wrong PIN: the service refuses it and the dialog stays.
    QVERIFY(harness.typeText(wrongPin));
    QVERIFY(harness.key(QStringLiteral("Return")));
    QVERIFY2(E2EHarness::waitUntil([&] { return pinRequests() == 1; }, 10000), "no PIN check was sent");
    QTest::qWait(1000);
    QVERIFY2(scene.pinWindow() != 0, "the dialog went after a wrong PIN");
    QVERIFY(scene.share(red) >= shownShare);
    QCOMPARE(harness.windowTitle(), red.name);

    // The right PIN plays the channel, named in the caption.
    QVERIFY(harness.typeText(rightPin));
    QVERIFY(harness.key(QStringLiteral("Return")));
    QVERIFY2(scene.pinGone(), "the dialog stayed after the right PIN");
    QVERIFY2(scene.shows(adult), "the adult channel did not play after its PIN");
    QVERIFY(scene.titled(adult));
    QCOMPARE(pinRequests(), 2);

    // Away from the adult channel for longer than the timer's period, the
    // PIN is forgotten.
    QVERIFY(scene.choose(1));
    QVERIFY2(scene.shows(blue), "the second channel did not play");
    QVERIFY(scene.titled(blue));
    QElapsedTimer sinceLeaving;
    sinceLeaving.start();
    QVERIFY2(moving(blue), "the second channel's picture did not start moving");
    QTest::qWait(int(std::max<qint64>(0, 10500 - sinceLeaving.elapsed())));
    QVERIFY(scene.choose(2));
    QVERIFY2(scene.pinAsked(), "the PIN was not forgotten after leaving the adult channel");
    QVERIFY(scene.share(blue) >= shownShare);

    // Escape, and then отмена, go back to the blue channel, not restarted.
    QVERIFY(harness.key(QStringLiteral("Escape"), scene.pinWindow()));
    QVERIFY2(scene.pinGone(), "Escape did not close the dialog");
    watch(blue, 2000, &still, &lowest);
    qInfo("after Escape: picture still for at most %lld ms, lowest share %.2f", still, lowest);
    QVERIFY2(still <= stillLimitMs && lowest >= shownShare, "after Escape the channel before was restarted");
    QVERIFY(scene.titled(blue));

    QVERIFY(scene.choose(2));
    QVERIFY(scene.pinAsked());
    // "отмена" is 80 x 22 at (115, 85) in the dialog.
    QVERIFY(harness.click(harness.clientRectOf(scene.pinWindow()).topLeft() + QPoint(115 + 40, 85 + 11)));
    QVERIFY2(scene.pinGone(), "отмена did not close the dialog");
    // The pointer now rests on the control panel, which slides out and so
    // makes the video area smaller; a machine without a GPU may hold or blank
    // the picture for a frame or two while the video output follows; seen
    // by screenshots some way apart on a busy machine, that may look longer.
    // A restart takes the picture away for as long as the stream takes to
    // open again and fill its buffer: a second here.
    const E2EHarness::PictureWatch afterCancel =
        harness.watchPicture(harness.videoRect(), blue.colour, tolerance, 2000, shownShare);
    qInfo("after отмена: picture still for at most %lld ms, away for at most %lld ms",
          afterCancel.longestStillMs, afterCancel.longestAbsentMs);
    QVERIFY2(afterCancel.longestStillMs <= resizedStillLimitMs &&
                 afterCancel.longestAbsentMs <= resizedAbsentLimitMs,
             "after отмена the channel before was restarted");
    QVERIFY(scene.titled(blue));
    QCOMPARE(pinRequests(), 2);

    // Neither the program nor the service writes a PIN anywhere.
    QVERIFY(!harness.programLog().contains(wrongPin));
    QVERIFY(!harness.serviceLog().contains(wrongPin));
    QVERIFY2(harness.programRunning(), qPrintable(harness.programLog()));
}

// Accepted, left, and the list reloaded at once: the reload leaves the channel
// table on its last record, the adult one, but the PIN is forgotten all the
// same one tick later. While the dialog asks again, a click in it keeps the
// list open behind it; reached with the arrow keys, one Escape cancels it.
void TestE2EPin::aReloadDoesNotKeepThePin()
{
    E2EHarness harness(channels());
    const E2EChannel red = harness.channels().at(0);
    const E2EChannel blue = harness.channels().at(1);
    const E2EChannel adult = harness.channels().at(2);
    QVERIFY2(harness.startPlaying(), qPrintable(harness.error()));
    const PinScene scene{harness};

    auto listShown = [&] {
        const QImage shot = harness.screenshot();
        const QRect icon = harness.listItemRect(0).adjusted(20, 10, -130, -10);
        return E2EHarness::colourCount(shot, icon, red.colour, 40) >= 300;
    };

    QVERIFY(harness.keepListOpen());
    QVERIFY2(E2EHarness::waitUntil(listShown, 20000, 100), "the channel list did not show the channels");
    QVERIFY(scene.choose(0));
    QVERIFY2(scene.shows(red), "the first channel did not play");
    QVERIFY(scene.choose(2));
    QVERIFY2(scene.pinAsked(), "no \"Pin\" dialog for the adult channel");
    QVERIFY(harness.typeText(rightPin));
    QVERIFY(harness.key(QStringLiteral("Return")));
    QVERIFY2(scene.pinGone(), "the dialog stayed after the right PIN");
    QVERIFY2(scene.shows(adult), "the adult channel did not play after its PIN");

    QVERIFY(scene.choose(1));
    QElapsedTimer sinceLeaving;
    sinceLeaving.start();
    QVERIFY2(scene.shows(blue), "the second channel did not play");
    // "обновить плейлист", the first entry of the first menu, at once.
    QVERIFY(harness.key(QStringLiteral("alt")));
    QTest::qWait(300);
    QVERIFY(harness.click(harness.clientRect().topLeft() + QPoint(20, 10)));
    QTest::qWait(300);
    QVERIFY(harness.key(QStringLiteral("Down")));
    QVERIFY(harness.key(QStringLiteral("Return")));
    QVERIFY2(
        E2EHarness::waitUntil([&] { return harness.serviceLog().count(QStringLiteral("POST")) >= 3; }, 5000),
        "the list was not reloaded");
    QVERIFY(harness.key(QStringLiteral("alt")));
    QVERIFY(sinceLeaving.elapsed() < 10000);

    // Past the timer's tick, the adult channel asks again and nothing of it plays.
    QTest::qWait(int(std::max<qint64>(0, 10500 - sinceLeaving.elapsed())));
    QVERIFY(scene.choose(2));
    QVERIFY2(scene.pinAsked(), "the PIN was kept after a reload");
    QVERIFY(scene.share(adult) < 0.05);
    QVERIFY(scene.share(blue) >= shownShare);

    // A click on the dialog's clear button, which lies over the list, then
    // the pointer away: the list stays open while the dialog asks.
    // The dialog places itself again once the window manager has framed it;
    // the list's column reaches down to the collapsed control panel.
    const QRect column = harness.listRect().adjusted(0, 0, 0, 50);
    QPoint clear;
    const bool overList = E2EHarness::waitUntil(
        [&] {
            clear = harness.clientRectOf(scene.pinWindow()).topLeft() + QPoint(24 + 169 - 2 - 14, 48 + 11);
            return column.contains(clear);
        },
        5000);
    if (!overList)
        harness.keepEvidence(QStringLiteral("dialog-placed"));
    QVERIFY2(overList, qPrintable(QStringLiteral("the clear button at %1,%2 does not lie over the list")
                                      .arg(clear.x())
                                      .arg(clear.y())));
    QVERIFY(harness.click(clear));
    QVERIFY(harness.moveMouse(harness.videoRect().topLeft() + QPoint(40, 40)));
    QTest::qWait(2500);
    if (!listShown())
        harness.keepEvidence(QStringLiteral("list-behind-dialog"));
    QVERIFY2(listShown(), "the list slid away behind the PIN dialog");
    QVERIFY(harness.key(QStringLiteral("Escape"), scene.pinWindow()));
    QVERIFY2(scene.pinGone(), "Escape did not close the dialog");
    QVERIFY(E2EHarness::waitUntil([&] { return harness.windowTitle() == blue.name; }, 5000));

    // Down from the blue channel in the list reaches the adult one: one
    // Escape goes back.
    QVERIFY(harness.key(QStringLiteral("Down"), harness.mainWindow()));
    QVERIFY2(scene.pinAsked(), "Down onto the adult channel did not ask for its PIN");
    QVERIFY(harness.key(QStringLiteral("Escape"), scene.pinWindow()));
    QVERIFY2(scene.pinGone(), "Escape did not close the dialog");
    QTest::qWait(1500);
    QVERIFY2(scene.pinWindow() == 0, "the dialog opened again after one Escape");
    QCOMPARE(harness.windowTitle(), blue.name);
    QVERIFY(scene.share(adult) < 0.05);
    QVERIFY2(harness.programRunning(), qPrintable(harness.programLog()));
}

QTEST_GUILESS_MAIN(TestE2EPin)
#include "tst_e2e_pin.moc"
