// Time from a click on a channel to its first picture in Quorvane, side by
// side with ffplay opening the same kind of stream, measured on one virtual
// display in one run. Streams go to 127.0.0.1 only.
//
// bench_firstpicture [rounds]   (default 5)

#include "E2EHarness.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTextStream>
#include <algorithm>

namespace {

// The tolerance passed to every colour count and share below, for the program's video area and the
// peer's screen alike.
constexpr int tolerance = 60;

// Sorts a copy and takes the element at size/2, which is the upper middle for an even count: {300,
// 100, 200, 400} sorts to {100, 200, 300, 400} and gives 300. An empty list gives -1.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values.at(values.size() / 2);
}

// Each time in whole milliseconds, comma-separated, in the order the rounds took them.
QString summary(const QList<double>& values)
{
    QStringList parts;
    for (double v : values)
        parts << QString::number(v, 'f', 0);
    return parts.join(QStringLiteral(", "));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 5;
    QTextStream out(stdout);

    // A base port drawn from the process id, between 20000 and 39999, so that two runs at once
    // seldom collide; the second channel takes base + 2.
    const int base = 20000 + static_cast<int>(QCoreApplication::applicationPid() % 20000);
    E2EHarness harness({
        {1, QStringLiteral("Red"), QColor(0xE0, 0x20, 0x20), QStringLiteral("127.0.0.1"), base},
        {2, QStringLiteral("Blue"), QColor(0x20, 0x40, 0xE0), QStringLiteral("127.0.0.1"), base + 2},
    });
    if (!harness.startPlaying()) {
        out << "cannot start: " << harness.error() << Qt::endl;
        return 1;
    }
    const QList<E2EChannel> channels = harness.channels();
    // Keeps the list open, then polls every 50 ms for up to 20 s until more than 300 pixels of the
    // second row show the second channel's colour; returns whether they did.
    auto listShown = [&] {
        harness.keepListOpen();
        return E2EHarness::waitUntil(
            [&] {
                return E2EHarness::colourCount(harness.screenshot(), harness.listItemRect(1), channels[1].colour,
                                               tolerance) > 300;
            },
            20000, 50);
    };
    if (!listShown()) {
        out << "the list did not show" << Qt::endl;
        return 1;
    }

    QList<double> ours;
    QList<double> peer;
    QList<double> tunedPeer;
    // ffplay as it comes, and told to skip its stream analysis and buffering.
    auto timePeer = [&](const E2EChannel& channel, const QStringList& options, QList<double>& into) {
        QElapsedTimer clock;
        clock.start();
        const int ffplay = harness.launchOnDisplay(
            QStringLiteral("ffplay"), QStringLiteral("ffplay"),
            options + QStringList{QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-an"),
                                  QStringLiteral("-x"), QStringLiteral("480"), QStringLiteral("-y"),
                                  QStringLiteral("270"),
                                  QStringLiteral("udp://%1:%2").arg(channel.host).arg(channel.port)});
        // Done when over half of a 480×270 window's pixels anywhere on the screen show the colour;
        // a peer that never gets there adds no time, so its median is over fewer rounds.
        if (E2EHarness::waitUntil(
                [&] {
                    const QImage shot = harness.screenshot();
                    return E2EHarness::colourCount(shot, shot.rect(), channel.colour, tolerance) > 480 * 270 / 2;
                },
                20000, 10))
            into << clock.elapsed();
        harness.stopOnDisplay(ffplay);
        // A short pause after the peer is stopped, so that the next launch does not overlap it.
        QTest::qWait(300);
    };
    for (int round = 0; round < rounds; ++round) {
        // Rounds alternate between the two channels, so each click changes the channel; the peer
        // always takes the other one.
        const E2EChannel& mine = channels[round % 2];
        const E2EChannel& theirs = channels[(round + 1) % 2];

        listShown();
        // The pointer is placed, and the 100 ms wait passes, before the clock starts, so that the
        // time covers only the click and what follows it.
        harness.moveMouse(harness.listItemPoint(round % 2));
        QTest::qWait(100);
        QElapsedTimer clock;
        clock.start();
        harness.clickHere();
        // A round counts once at least a quarter of the video area shows the clicked channel's
        // colour.
        if (E2EHarness::waitUntil(
                [&] { return E2EHarness::colourShare(harness.screenshot(), harness.videoRect(), mine.colour, tolerance) >= 0.25; },
                20000, 10))
            ours << clock.elapsed();

        // The peer opens the other channel's stream; its window is found by
        // that colour, which the program is not showing.
        timePeer(theirs, {}, peer);
        timePeer(theirs,
                 {QStringLiteral("-fflags"), QStringLiteral("nobuffer"), QStringLiteral("-probesize"),
                  QStringLiteral("32"), QStringLiteral("-analyzeduration"), QStringLiteral("0")},
                 tunedPeer);
    }

    out << "| measure | Quorvane (ms) | ffplay (ms) | ffplay, no probing or buffering (ms) |\n|---|---:|---:|---:|\n";
    out << "| click (or start) to first picture, median of " << rounds << " | " << median(ours) << " | "
        << median(peer) << " | " << median(tunedPeer) << " |\n";
    out << "| ratio to Quorvane | 1.00 | " << QString::number(median(peer) / median(ours), 'f', 2) << " | "
        << QString::number(median(tunedPeer) / median(ours), 'f', 2) << " |\n";
    out << "\nQuorvane: " << summary(ours) << "\nffplay: " << summary(peer)
        << "\nffplay, no probing or buffering: " << summary(tunedPeer) << Qt::endl;
    return 0;
}
