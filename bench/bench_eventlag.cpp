// Whether the main window keeps handling events while the channel changes:
// the program's own windows and the real media library on a virtual display,
// two streams on 127.0.0.1. A 1 ms timer in the program's thread notes how
// late it fires; the longest delay within 1.5 s of a change is how long the
// window stood still. The time the start itself takes (PlayerPlay) is shown
// beside it, and the same delay over 1.5 s of playing without a change.
//
//   bench_eventlag [changes]   (default 20)

#include "E2EHarness.h"
#include "PauseWatch.h"
#include "support/ProgramFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <algorithm>

namespace {

QString stats(QList<double> v)
{
    if (v.isEmpty())
        return QStringLiteral("–");
    std::sort(v.begin(), v.end());
    return QStringLiteral("%1 (%2–%3)")
        .arg(v.at(v.size() / 2), 0, 'f', 1)
        .arg(v.first(), 0, 'f', 1)
        .arg(v.last(), 0, 'f', 1);
}

// The longest time between two ticks of a 1 ms timer, less the 1 ms, over ms.
double longestStall(int ms, const std::function<void()>& during = {})
{
    PauseWatch pauses;
    if (during)
        during();
    QTest::qWait(ms);
    return pauses.longestMs();
}

// In the child, on the virtual display: the program's windows, changes of channel.
int measure(const QString& serviceUrl, const QList<QByteArray>& addresses, int changes)
{
    QTextStream out(stdout);
    ProgramFixture program(serviceUrl);
    program.stopAutoHide();
    program.form.show();
    if (!QTest::qWaitFor([] { return VLCLibraryReady(); }, 15000)) {
        out << "the media library did not load" << Qt::endl;
        return 1;
    }
    program.fvlc.PlayerPlay(addresses.at(1), QStringLiteral("0"));
    QTest::qWait(3000); // the library's first start, not counted
    QList<double> call, stall, idle;
    for (int i = 0; i < changes; ++i) {
        idle << longestStall(1500);
        QElapsedTimer clock;
        stall << longestStall(1500, [&] {
            clock.start();
            program.fvlc.PlayerPlay(addresses.at(i % 2), QStringLiteral("0"));
            call << clock.nsecsElapsed() / 1e6;
        });
    }
    program.fvlc.PlayerDone();
    out << "| measure, ms | median (min–max) |\n|---|---:|\n"
        << "| a start (PlayerPlay) | " << stats(call) << " |\n"
        << "| longest pause of the event loop within 1.5 s of a change | " << stats(stall) << " |\n"
        << "| longest pause over 1.5 s of playing, no change | " << stats(idle) << " |\n"
        << changes << " changes" << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc > 1 && QByteArray(argv[1]) == "child") {
        qputenv("QT_QPA_PLATFORM", "xcb");
        QApplication app(argc, argv);
        const QStringList args = app.arguments();
        return measure(args.value(2), {args.value(3).toUtf8(), args.value(4).toUtf8()},
                       args.value(5).toInt());
    }
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int changes = argc > 1 ? std::max(1, QString::fromLatin1(argv[1]).toInt()) : 20;
    const int base = 21000 + static_cast<int>(QCoreApplication::applicationPid() % 15000);
    QList<E2EChannel> channels{
        {1, QStringLiteral("Red"), QColor(0xE0, 0x20, 0x20), QStringLiteral("127.0.0.1"), base},
        {2, QStringLiteral("Blue"), QColor(0x20, 0x40, 0xE0), QStringLiteral("127.0.0.1"), base + 2},
    };
    for (E2EChannel& c : channels)
        c.gop = 12;
    E2EHarness harness(channels);
    if (!harness.startDisplay() || !harness.startService() || !harness.startStreams()) {
        out << "cannot start: " << harness.error() << Qt::endl;
        return 1;
    }
    const QStringList args{QStringLiteral("child"), harness.serviceUrl(),
                           QStringLiteral("udp://@127.0.0.1:%1").arg(base),
                           QStringLiteral("udp://@127.0.0.1:%1").arg(base + 2), QString::number(changes)};
    const int id =
        harness.launchOnDisplay(QStringLiteral("measure"), QCoreApplication::applicationFilePath(), args);
    auto output = [&] {
        QFile file(harness.workDir() + QStringLiteral("/logs/measure.out"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const bool done = E2EHarness::waitUntil(
        [&] {
            const QByteArray text = output();
            return text.contains(" changes") || text.contains("did not load");
        },
        (changes * 3 + 60) * 1000, 500);
    out << output();
    harness.stopOnDisplay(id);
    return done && output().contains(" changes") ? 0 : 1;
}
