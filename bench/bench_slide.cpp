// The slide of the channel list and the control panel while a channel plays,
// as a person sees it: screenshots as fast as they come while the list and
// the panel slide away and back, the intervals between changed pictures of
// the window's client area, and how often the picture was missing from the
// video area. Also the processor time of the auto-hide timer over a minute
// with the pointer still. Streams go to 127.0.0.1 only.
//
// bench_slide [rounds]   (default 5)

#include "E2EHarness.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTextStream>
#include <algorithm>

namespace {

constexpr int tolerance = 60;

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values.at(values.size() / 2);
}

// User plus system processor time of a process, in milliseconds.
double cpuMs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble();
    return ticks * 1000.0 / 100.0; // USER_HZ
}

struct Watch {
    QList<double> intervals; // between changed pictures, ms
    int missing = 0;         // screenshots without the picture in the video area
    int looks = 0;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 5;
    QTextStream out(stdout);

    const int port = 20000 + static_cast<int>(QCoreApplication::applicationPid() % 20000);
    E2EHarness harness(
        {{1, QStringLiteral("Red"), QColor(0xE0, 0x20, 0x20), QStringLiteral("127.0.0.1"), port}});
    if (!harness.startPlaying()) {
        out << "cannot start: " << harness.error() << Qt::endl;
        return 1;
    }
    const E2EChannel red = harness.channels().first();
    // The timer with the pointer still and nothing playing: a minute of the
    // program's processor time, the pointer resting over the list.
    harness.keepListOpen();
    QTest::qWait(2000);
    const qint64 pid = harness.programPid();
    const double before = cpuMs(pid);
    QTest::qWait(60000);
    const double idleCpu = cpuMs(pid) - before;

    const QRect client = harness.clientRect();
    // Left of the list, above the panel: video whether they are open or not.
    const QRect video = harness.videoRect().adjusted(40, 120, -40, -120);
    harness.keepListOpen();
    QTest::qWait(1500);
    const QRect row = harness.listItemRect(0);
    harness.click({row.left() + 120, row.center().y()});
    if (!E2EHarness::waitUntil(
            [&] { return E2EHarness::colourShare(harness.screenshot(), video, red.colour, tolerance) > 0.5; },
            20000, 20)) {
        out << "the channel did not play" << Qt::endl;
        return 1;
    }
    QTest::qWait(2500); // until the picture moves

    auto watch = [&](QPoint pointer, int ms) {
        Watch seen;
        harness.moveMouse(pointer);
        QElapsedTimer clock;
        clock.start();
        QImage previous;
        qint64 lastChange = 0;
        while (clock.elapsed() < ms) {
            const QImage shot = harness.screenshot();
            const qint64 now = clock.elapsed();
            const QImage area = shot.copy(client);
            if (area != previous) {
                if (!previous.isNull())
                    seen.intervals << double(now - lastChange);
                lastChange = now;
                previous = area;
            }
            if (E2EHarness::colourShare(shot, video, red.colour, tolerance) < 0.5)
                ++seen.missing;
            ++seen.looks;
        }
        return seen;
    };

    Watch all;
    for (int round = 0; round < rounds; ++round) {
        // Away: both slide away after a second; then back at the right and bottom edges.
        for (const QPoint p : {QPoint(5, 5), QPoint(client.right() - 10, client.center().y()),
                               QPoint(client.left() + 200, client.bottom() - 5)}) {
            const Watch w = watch(p, 2000);
            all.intervals << w.intervals;
            all.missing += w.missing;
            all.looks += w.looks;
        }
    }
    const double longest =
        all.intervals.isEmpty() ? -1 : *std::max_element(all.intervals.begin(), all.intervals.end());
    out << "| slide while playing, " << rounds
        << " rounds | median interval between painted frames (ms) | longest (ms) | screenshots without the "
           "picture |\n";
    out << "|---|---:|---:|---:|\n";
    out << "| Quorvane | " << median(all.intervals) << " | " << longest << " | " << all.missing << " of "
        << all.looks << " |\n";
    out << "\nprocessor time of the idle program over 60 s with the pointer still (the 100 ms timer's "
           "ticks): "
        << idleCpu << " ms\n";

    return 0;
}
