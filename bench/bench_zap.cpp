// A change of channel as a person sees it: from the click to the new
// channel's first picture, and to a picture that moves steadily (screenshots
// that differ inside the video area, in the new channel's colour, five times
// in a row within 100 ms of each other), in Quorvane beside cvlc as it comes
// and cvlc with --network-caching=200, interleaved, on MPEG-2 and H.264
// streams with key frames every 12 and every 50 pictures. After each change it also counts
// for 3 s how often the picture changes and its longest stall. Streams go to
// 127.0.0.1 only.
//
//   bench_zap [rounds] [jitter|jitter=ordered] [mux=<ms>] [only=<codec>-<gop>]
//                                 rounds per stream kind (default 5); with
//                                 "jitter", each packet is held 20 ms +/- 10 ms
//                                 by a relay in this process (as netem would);
//                                 "jitter=ordered" keeps the packets' order;
//                                 mux=100 muxes the pictures 100 ms ahead of the
//                                 stream's clock instead of ffmpeg's 700;
//                                 only=h264-12 runs that stream kind alone
//   bench_zap trace [rounds]      the instants at which the picture changed
//                                 after one change, in Quorvane and in cvlc,
//                                 and the program's log lines meanwhile
//   bench_zap memory [changes]    memory, threads and descriptors of the
//                                 program over many changes (default 1000)
//   bench_zap keys [rounds]       the same changes asked for by Page Down and
//                                 by a click on the row, interleaved; two of
//                                 each a round (default 10 rounds)
//   bench_zap hour [minutes]      one channel played for that long (default
//                                 60) beside cvlc playing the same kind of
//                                 stream at the same time: memory, threads,
//                                 descriptors and processor time of each, a
//                                 line a minute
//
// QUORVANE_MEDIA_OPTIONS is handed on to the program, to compare option sets.

#include "E2EHarness.h"
#include "ProcessUsage.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QFile>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <map>
#include <netinet/in.h>
#include <random>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int tolerance = 60;

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? -1 : v.at(v.size() / 2);
}

QString stats(const QList<double>& v, int decimals = 0)
{
    if (v.isEmpty())
        return QStringLiteral("–");
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    return QStringLiteral("%1 (%2–%3)")
        .arg(median(v), 0, 'f', decimals)
        .arg(*lo, 0, 'f', decimals)
        .arg(*hi, 0, 'f', decimals);
}

// Pixels of area, outside ignore, that differ clearly between a and b (every other pixel).
int changedPixels(const QImage& a, const QImage& b, const QRect& area, const QRect& ignore = QRect())
{
    int changed = 0;
    const QRect r = area.intersected(a.rect()).intersected(b.rect());
    for (int y = r.top(); y <= r.bottom(); y += 2) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = r.left(); x <= r.right(); x += 2) {
            if (ignore.contains(x, y))
                continue;
            const QRgb ca = pa[x], cb = pb[x];
            if (std::abs(qRed(ca) - qRed(cb)) + std::abs(qGreen(ca) - qGreen(cb)) +
                    std::abs(qBlue(ca) - qBlue(cb)) >
                90)
                ++changed;
        }
    }
    return changed;
}

// The bounding box of the pixels of colour: where a peer's window shows it.
QRect colourBox(const QImage& shot, QColor colour)
{
    int left = shot.width(), top = shot.height(), right = -1, bottom = -1, count = 0;
    for (int y = 0; y < shot.height(); y += 4) {
        const auto* p = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
        for (int x = 0; x < shot.width(); x += 4) {
            if (E2EHarness::colourDistance(QColor(p[x]), colour) <= tolerance) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
                ++count;
            }
        }
    }
    // Half of a 480x270 picture at least, sampled every 4th pixel each way.
    return count * 16 >= 480 * 270 / 2 ? QRect(QPoint(left, top), QPoint(right, bottom)) : QRect();
}

struct Change {
    double picture = -1;    // ms from the click to the new channel's first picture
    double moving = -1;     // ms from the click to steady motion
    double changesPerS = 0; // picture changes a second over the 3 s after
    double stallMs = 0;     // the longest time without one
};

// Steady motion: this many picture changes in a row, each within steadyGapMs
// of the one before. A first picture followed by one more and a pause (the library
// shows the first decoded picture at once, the next ones on the stream's
// clock) is not motion yet.
constexpr int steadyChanges = 5;
constexpr int steadyGapMs = 100;

// Polls screenshots until the area that `where` finds shows colour and moves
// steadily; then, with smoothness, watches it for 3 s.
// ignore: where the player draws something of its own over the picture
// (Quorvane's busy indicator turns in the middle of the video area while the
// stream buffers), which is no motion of the picture.
Change watchChange(const E2EHarness& harness, const std::function<QRect(const QImage&)>& where, QColor colour,
                   const QElapsedTimer& clock, const QRect& ignore = QRect(), bool smoothness = true)
{
    Change result;
    QImage previous;
    QRect area;
    qint64 runStart = 0, runLast = 0;
    int run = 0;
    while (clock.elapsed() < 20000) {
        const QImage shot = harness.screenshot();
        const qint64 at = clock.elapsed();
        if (area.isEmpty() || E2EHarness::colourShare(shot, area, colour, tolerance) < 0.25) {
            area = where(shot);
            previous = QImage();
            run = 0;
            if (area.isEmpty() || E2EHarness::colourShare(shot, area, colour, tolerance) < 0.25) {
                area = QRect();
                QThread::msleep(5);
                continue;
            }
            if (result.picture < 0)
                result.picture = static_cast<double>(at);
        }
        if (!previous.isNull() && changedPixels(previous, shot, area, ignore) > 20) {
            if (run == 0 || at - runLast > steadyGapMs)
                run = 0, runStart = at;
            runLast = at;
            if (++run == steadyChanges) {
                result.moving = static_cast<double>(runStart);
                break;
            }
        }
        previous = shot;
        QThread::msleep(5);
    }
    if (result.moving < 0 || !smoothness)
        return result;
    // Smoothness: how often the picture changes, and its longest stall.
    QElapsedTimer watch;
    watch.start();
    QImage last = harness.screenshot();
    qint64 lastChange = 0;
    int changes = 0;
    while (watch.elapsed() < 3000) {
        QThread::msleep(8);
        const QImage shot = harness.screenshot();
        const qint64 at = watch.elapsed();
        if (changedPixels(last, shot, area, ignore) > 20) {
            ++changes;
            result.stallMs = std::max(result.stallMs, double(at - lastChange));
            lastChange = at;
            last = shot;
        }
    }
    result.stallMs = std::max(result.stallMs, double(watch.elapsed() - lastChange));
    result.changesPerS = changes / (watch.elapsed() / 1000.0);
    return result;
}

// The instants (ms from the click) at which the area changed, over 4 s; a
// change to a picture in colour is marked with '*'.
// tick: called with the time of each screenshot.
QString changeTimeline(const E2EHarness& harness, const std::function<QRect(const QImage&)>& where, QColor colour,
                       const QElapsedTimer& clock, const QRect& ignore = QRect(),
                       const std::function<void(qint64)>& tick = {})
{
    QStringList instants;
    QImage last;
    QRect area;
    while (clock.elapsed() < 4000) {
        const QImage shot = harness.screenshot();
        const qint64 at = clock.elapsed();
        if (tick)
            tick(at);
        if (area.isEmpty()) {
            area = where(shot);
            if (area.isEmpty()) {
                QThread::msleep(5);
                continue;
            }
        }
        if (!last.isNull() && changedPixels(last, shot, area, ignore) > 20) {
            const bool mine = E2EHarness::colourShare(shot, area, colour, tolerance) >= 0.25;
            instants << QString::number(at) + (mine ? QStringLiteral("*") : QString());
        }
        last = shot;
        QThread::msleep(5);
    }
    return instants.join(QLatin1Char(' '));
}

// Passes UDP datagrams from one loopback port to another, each held for
// 20 ms +/- 10 ms of its own, so that they may overtake each other as with
// netem's "delay 20ms 10ms"; or, in order, none before the one ahead of it.
class JitterRelay {
public:
    JitterRelay(int from, int to, bool inOrder) : to_(to), inOrder_(inOrder)
    {
        socket_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(from));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        timeval wait{0, 1000};
        setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        int big = 4 << 20;
        setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, &big, sizeof big);
        ok_ = ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        thread_ = std::thread([this] { run(); });
    }
    ~JitterRelay()
    {
        stop_ = true;
        thread_.join();
        ::close(socket_);
    }
    bool ok() const { return ok_; }

private:
    void run()
    {
        using Clock = std::chrono::steady_clock;
        std::mt19937 random(1);
        std::uniform_int_distribution<int> delayUs(10000, 30000);
        std::multimap<Clock::time_point, QByteArray> held;
        sockaddr_in target{};
        target.sin_family = AF_INET;
        target.sin_port = htons(static_cast<uint16_t>(to_));
        target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        char buffer[2048];
        Clock::time_point lastRelease;
        while (!stop_) {
            const ssize_t n = ::recv(socket_, buffer, sizeof buffer, 0);
            const auto now = Clock::now();
            if (n > 0) {
                auto release = now + std::chrono::microseconds(delayUs(random));
                if (inOrder_)
                    release = std::max(release, lastRelease);
                lastRelease = release;
                held.emplace(release, QByteArray(buffer, int(n)));
            }
            while (!held.empty() && held.begin()->first <= now) {
                ::sendto(socket_, held.begin()->second.constData(), size_t(held.begin()->second.size()), 0,
                         reinterpret_cast<sockaddr*>(&target), sizeof target);
                held.erase(held.begin());
            }
        }
    }
    int to_;
    bool inOrder_;
    int socket_ = -1;
    bool ok_ = false;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// cvlc refuses to run as root; then it runs as nobody.
QStringList cvlcCommand(const QStringList& args)
{
    if (geteuid() != 0)
        return QStringList{QStringLiteral("cvlc")} + args;
    return QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                       QStringLiteral("--clear-groups"), QStringLiteral("cvlc")} +
           args;
}
QString cvlcProgram()
{
    return geteuid() == 0 ? QStringLiteral("setpriv") : QStringLiteral("cvlc");
}

struct Kind {
    QString codec;
    int gop;
};

bool startAll(E2EHarness& harness, QTextStream& out)
{
    if (!harness.startPlaying()) {
        out << "cannot start: " << harness.error() << Qt::endl;
        return false;
    }
    return true;
}

bool showList(E2EHarness& harness)
{
    harness.keepListOpen();
    return E2EHarness::waitUntil(
        [&] {
            return E2EHarness::colourCount(harness.screenshot(), harness.listItemRect(1),
                                           harness.channels()[1].colour, tolerance) > 300;
        },
        20000, 50);
}

// Chooses a row of the list as a person does, the pointer resting on it for
// waitMs first; clock starts at the click.
void chooseRow(E2EHarness& harness, int row, int waitMs, QElapsedTimer& clock)
{
    showList(harness);
    harness.moveMouse(harness.listItemPoint(row));
    QTest::qWait(waitMs);
    clock.start();
    harness.clickHere();
}

// Where Quorvane's busy indicator turns while a stream starts, with a margin.
QRect spinnerArea(const QRect& video)
{
    return {video.center() - QPoint(30, 35), QSize(60, 70)};
}

// What a zap run varies beside the stream kind.
struct Conditions {
    // Each packet held 20 ms +/- 10 ms, overtaking others or in order.
    enum class Jitter { None, Reordering, InOrder } jitter = Jitter::None;
    int muxDelayMs = -1; // pictures muxed this far ahead of the clock; -1: ffmpeg's 0.7 s
};

QList<E2EChannel> twoChannels(int base, const Kind& kind, const Conditions& conditions = {})
{
    QList<E2EChannel> channels{
        {1, QStringLiteral("Red"), QColor(0xE0, 0x20, 0x20), QStringLiteral("127.0.0.1"), base},
        {2, QStringLiteral("Blue"), QColor(0x20, 0x40, 0xE0), QStringLiteral("127.0.0.1"), base + 2},
    };
    for (E2EChannel& c : channels) {
        c.codec = kind.codec;
        c.gop = kind.gop;
        c.muxDelayMs = conditions.muxDelayMs;
        if (conditions.jitter != Conditions::Jitter::None)
            c.feedPort = c.port + 1000;
    }
    return channels;
}

int zap(int rounds, const Conditions& conditions, const QString& only, QTextStream& out)
{
    QList<Kind> kinds{{QStringLiteral("mpeg2video"), 12},
                      {QStringLiteral("mpeg2video"), 50},
                      {QStringLiteral("h264"), 12},
                      {QStringLiteral("h264"), 50}};
    if (!only.isEmpty())
        kinds.removeIf([&](const Kind& k) { return QStringLiteral("%1-%2").arg(k.codec).arg(k.gop) != only; });
    const QStringList players{QStringLiteral("Quorvane"), QStringLiteral("cvlc"),
                              QStringLiteral("cvlc --network-caching=200")};
    out << "| stream | player | click to first picture, ms | click to steady motion, ms | picture changes/s after "
           "| longest stall after, ms |\n|---|---|---:|---:|---:|---:|\n";
    int base = 21000 + static_cast<int>(QCoreApplication::applicationPid() % 15000);
    for (const Kind& kind : kinds) {
        base += 10;
        E2EHarness harness(twoChannels(base, kind, conditions));
        std::vector<std::unique_ptr<JitterRelay>> relays;
        if (conditions.jitter != Conditions::Jitter::None) {
            for (const E2EChannel& c : harness.channels())
                relays.push_back(std::make_unique<JitterRelay>(c.feedPort, c.port,
                                                               conditions.jitter == Conditions::Jitter::InOrder));
        }
        if (!startAll(harness, out) || !showList(harness))
            return 1;
        const QList<E2EChannel> channels = harness.channels();
        // Each start waits a random part of a key-frame interval first, so
        // that no player keeps meeting the streams at the same point of it.
        std::mt19937 random(static_cast<unsigned>(kind.gop));
        std::uniform_int_distribution<int> phaseMs(0, kind.gop * 40);
        std::map<QString, QList<double>> picture, moving, rate, stall;
        auto note = [&](const QString& who, const Change& c) {
            if (c.moving < 0)
                return;
            picture[who] << c.picture;
            moving[who] << c.moving;
            rate[who] << c.changesPerS;
            stall[who] << c.stallMs;
        };
        // A first start, not counted: the library's plug-in cache and the like.
        harness.click(harness.listItemRect(1).center() + QPoint(60, 0));
        QTest::qWait(3000);
        for (int round = 0; round < rounds; ++round) {
            const E2EChannel& mine = channels[round % 2];
            const E2EChannel& theirs = channels[(round + 1) % 2];
            QElapsedTimer clock;
            chooseRow(harness, round % 2, 100 + phaseMs(random), clock);
            const QRect video = harness.videoRect();
            const QRect spinner = spinnerArea(video);
            note(players[0], watchChange(
                                 harness, [&](const QImage&) { return video; }, mine.colour, clock, spinner));

            // The peers open the other channel, found on screen by its colour.
            const QString url = QStringLiteral("udp://@127.0.0.1:%1").arg(theirs.port);
            for (int p = 1; p < players.size(); ++p) {
                QStringList args{url};
                if (p == 2)
                    args.prepend(QStringLiteral("--network-caching=200"));
                QTest::qWait(phaseMs(random));
                QElapsedTimer peerClock;
                peerClock.start();
                const int id =
                    harness.launchOnDisplay(QStringLiteral("cvlc"), cvlcProgram(), cvlcCommand(args));
                note(players[p],
                     watchChange(
                         harness, [&](const QImage& shot) { return colourBox(shot, theirs.colour); },
                         theirs.colour, peerClock));
                harness.stopOnDisplay(id);
                QTest::qWait(400);
            }
        }
        const QString name = QStringLiteral("%1, GOP %2%3%4")
                                 .arg(kind.codec == QLatin1String("h264") ? "H.264" : "MPEG-2")
                                 .arg(kind.gop)
                                 .arg(conditions.jitter == Conditions::Jitter::None      ? ""
                                      : conditions.jitter == Conditions::Jitter::InOrder ? ", jitter 20±10 ms in order"
                                                                                         : ", jitter 20±10 ms")
                                 .arg(conditions.muxDelayMs >= 0
                                          ? QStringLiteral(", muxed %1 ms ahead").arg(conditions.muxDelayMs)
                                          : QString());
        for (const QString& who : players)
            out << "| " << name << " | " << who << " | " << stats(picture[who]) << " | " << stats(moving[who])
                << " | " << stats(rate[who], 1)
                << " | " << stats(stall[who]) << " |\n";
        out.flush();
    }
    return 0;
}

// One change of channel in each player, with the instants at which the
// picture changed, and the lines the program wrote meanwhile, each stamped
// with the time it was first seen (VLC_VERBOSE=2 in the environment gives the
// library's own timeline).
int trace(int rounds, QTextStream& out)
{
    const int base = 21000 + static_cast<int>(QCoreApplication::applicationPid() % 15000);
    E2EHarness harness(twoChannels(base, {QStringLiteral("mpeg2video"), 12}));
    if (!startAll(harness, out) || !showList(harness))
        return 1;
    const QList<E2EChannel> channels = harness.channels();
    harness.click(harness.listItemRect(1).center() + QPoint(60, 0));
    QTest::qWait(3000);
    QFile log(harness.programLogPath());
    if (!log.open(QIODevice::ReadOnly))
        return 1;
    for (int round = 0; round < rounds; ++round) {
        const E2EChannel& mine = channels[round % 2];
        const E2EChannel& theirs = channels[(round + 1) % 2];
        log.readAll(); // what came before this change
        QElapsedTimer clock;
        chooseRow(harness, round % 2, 100, clock);
        const QRect video = harness.videoRect();
        const QRect spinner = spinnerArea(video);
        QStringList lines;
        const QString timeline = changeTimeline(
            harness, [&](const QImage&) { return video; }, mine.colour, clock, spinner, [&](qint64 at) {
                const QByteArray text = log.readAll();
                for (const QByteArray& line : text.split('\n'))
                    if (!line.isEmpty())
                        lines << QStringLiteral("%1 %2").arg(at, 5).arg(QString::fromUtf8(line));
            });
        out << "Quorvane: " << timeline << Qt::endl << lines.join(QLatin1Char('\n')) << Qt::endl;
        QElapsedTimer peerClock;
        peerClock.start();
        const int id = harness.launchOnDisplay(
            QStringLiteral("cvlc"), cvlcProgram(),
            cvlcCommand({QStringLiteral("--network-caching=200"),
                         QStringLiteral("udp://@127.0.0.1:%1").arg(theirs.port)}));
        out << "cvlc --network-caching=200: "
            << changeTimeline(harness, [&](const QImage& shot) { return colourBox(shot, theirs.colour); },
                              theirs.colour, peerClock)
            << Qt::endl;
        harness.stopOnDisplay(id);
        QTest::qWait(400);
    }
    return 0;
}

// How far the ratio of two medians can be trusted: the 5th and 95th
// percentiles of the ratio over resamples of both sets (a bootstrap).
std::pair<double, double> ratioInterval(const QList<double>& top, const QList<double>& bottom)
{
    if (top.isEmpty() || bottom.isEmpty())
        return {-1, -1};
    std::mt19937 random(1);
    auto resampled = [&](const QList<double>& v) {
        std::uniform_int_distribution<qsizetype> pick(0, v.size() - 1);
        QList<double> r;
        for (qsizetype i = 0; i < v.size(); ++i)
            r << v.at(pick(random));
        return r;
    };
    QList<double> ratios;
    for (int i = 0; i < 2000; ++i)
        ratios << median(resampled(top)) / median(resampled(bottom));
    std::sort(ratios.begin(), ratios.end());
    return {ratios.at(ratios.size() / 20), ratios.at(ratios.size() * 19 / 20)};
}

// A change asked for by the Page Down key against one asked for by a click on
// the row: both go through the list's selection, so the key must be no slower.
// The first picture waits for the stream's next key frame, a wait anywhere
// within a key-frame interval; only many changes give medians that hold still.
// Four changes a round, a click, two key presses and a click, so that each
// input reaches each channel as often and follows each input as often.
int keyAgainstClick(int rounds, QTextStream& out)
{
    const int base = 21000 + static_cast<int>(QCoreApplication::applicationPid() % 15000);
    const Kind kind{QStringLiteral("mpeg2video"), 12};
    E2EHarness harness(twoChannels(base, kind));
    if (!startAll(harness, out) || !showList(harness))
        return 1;
    const QList<E2EChannel> channels = harness.channels();
    // A first start, not counted; row 1 plays.
    harness.click(harness.listItemRect(1).center() + QPoint(60, 0));
    QTest::qWait(3000);
    std::mt19937 random(static_cast<unsigned>(kind.gop));
    std::uniform_int_distribution<int> phaseMs(0, kind.gop * 40);
    const QString click = QStringLiteral("click"), key = QStringLiteral("Page Down");
    std::map<QString, QList<double>> picture, moving;
    for (int change = 0; change < rounds * 4; ++change) {
        // Row 0 and row 1 by turns; Page Down from one is the other, round the end.
        const int row = change % 2;
        const bool byKey = change % 4 == 1 || change % 4 == 2;
        // The pointer rests on the row for the key as for the click, so that
        // only the input differs (away from the list, the list would slide meanwhile).
        showList(harness);
        harness.moveMouse(harness.listItemPoint(row));
        QTest::qWait(100 + phaseMs(random));
        QElapsedTimer clock;
        clock.start();
        if (byKey)
            harness.key(QStringLiteral("Next"));
        else
            harness.clickHere();
        const QRect video = harness.videoRect();
        const Change c = watchChange(
            harness, [&](const QImage&) { return video; }, channels[row].colour, clock, spinnerArea(video),
            false);
        const QString& how = byKey ? key : click;
        if (c.moving >= 0) {
            picture[how] << c.picture;
            moving[how] << c.moving;
        }
        QTest::qWait(500); // a moment of motion before the next change
    }
    out << "| asked by | changes | to first picture, ms | to steady motion, ms |\n|---|---:|---:|---:|\n";
    for (const QString& how : {click, key})
        out << "| " << how << " | " << picture[how].size() << " | " << stats(picture[how]) << " | "
            << stats(moving[how]) << " |\n";
    auto ratio = [&](std::map<QString, QList<double>>& m) {
        const auto [lo, hi] = ratioInterval(m[key], m[click]);
        return QStringLiteral("%1 (90%: %2–%3)")
            .arg(median(m[key]) / median(m[click]), 0, 'f', 2)
            .arg(lo, 0, 'f', 2)
            .arg(hi, 0, 'f', 2);
    };
    out << "\nPage Down / click, medians: first picture " << ratio(picture) << ", steady motion "
        << ratio(moving) << Qt::endl;
    return 0;
}


// The vlc this benchmark started: setpriv and cvlc exec it in the process
// launched, a child of this one (another vlc on the machine is not ours).
qint64 peerPid()
{
    const QByteArray me = QByteArray::number(QCoreApplication::applicationPid());
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(entry));
        QFile status(QStringLiteral("/proc/%1/status").arg(entry));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != "vlc" ||
            !status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("PPid:") && line.mid(5).trimmed() == me)
                return entry.toLongLong();
    }
    return 0;
}

int memory(int changes, QTextStream& out)
{
    const int base = 21000 + static_cast<int>(QCoreApplication::applicationPid() % 15000);
    // Two more streams of the same kind, for the library alone and for cvlc,
    // while the program keeps its last channel.
    QList<E2EChannel> channels = twoChannels(base, {QStringLiteral("mpeg2video"), 12});
    for (E2EChannel c : twoChannels(base + 4, {QStringLiteral("mpeg2video"), 12})) {
        c.no += 2;
        channels << c;
    }
    E2EHarness harness(channels);
    if (!startAll(harness, out) || !showList(harness))
        return 1;
    const QRect items[] = {harness.listItemRect(0), harness.listItemRect(1)};
    auto line = [&](int done) {
        const ProcessUsage u = processUsage(harness.programPid());
        out << "| " << done << " | " << QString::number(u.rssMb, 'f', 1) << " | " << u.threads << " | "
            << u.fds << " |" << Qt::endl;
    };
    out << "| changes | RSS, MB | threads | descriptors |\n|---:|---:|---:|---:|\n";
    line(0);
    QElapsedTimer clock;
    clock.start();
    int settles = 0;
    for (int done = 1; done <= changes; ++done) {
        harness.click({items[done % 2].left() + 120, items[done % 2].center().y()});
        QTest::qWait(150);
        if (done == 10 || done == 100 || done % 250 == 0 || done == changes) {
            QTest::qWait(1500); // let the last one settle
            ++settles;
            line(done);
        }
    }
    const qint64 spent = clock.elapsed();
    out << "\n" << changes << " changes in " << spent / 1000 << " s" << Qt::endl;
    // A click takes a while of its own: the library alone changes at the same pace.
    const qint64 paceMs = std::max<qint64>(150, (spent - settles * 1500) / changes);

    // The media library alone making the same changes, in a process of its own.
    const QStringList loopArgs{QStringLiteral("udp://@127.0.0.1:%1").arg(base + 4),
                               QStringLiteral("udp://@127.0.0.1:%1").arg(base + 6), QString::number(changes),
                               QString::number(paceMs)};
    const int loop = harness.launchOnDisplay(
        QStringLiteral("libvlc"), QCoreApplication::applicationDirPath() + QStringLiteral("/bench_libvlczap"),
        loopArgs);
    QFile loopOut(QDir(harness.workDir()).filePath(QStringLiteral("logs/libvlc.out")));
    E2EHarness::waitUntil(
        [&] {
            loopOut.close();
            return loopOut.open(QIODevice::ReadOnly) && loopOut.readAll().contains("had a video output");
        },
        static_cast<int>(changes * (paceMs + 500) + 30000), 1000);
    loopOut.close();
    if (loopOut.open(QIODevice::ReadOnly))
        out << "\nThe media library alone, the same changes, one every " << paceMs << " ms:\n\n"
            << loopOut.readAll() << Qt::endl;
    harness.stopOnDisplay(loop);

    // cvlc started afresh on a stream of the same kind, as a baseline.
    const int id =
        harness.launchOnDisplay(QStringLiteral("cvlc"), cvlcProgram(),
                                cvlcCommand({QStringLiteral("udp://@127.0.0.1:%1").arg(base + 4)}));
    QTest::qWait(4000);
    if (const qint64 pid = peerPid()) {
        const ProcessUsage u = processUsage(pid);
        out << "cvlc after 4 s on one stream: RSS " << QString::number(u.rssMb, 'f', 1) << " MB, "
            << u.threads << " threads, " << u.fds << " descriptors" << Qt::endl;
    }
    harness.stopOnDisplay(id);
    return 0;
}

// One channel played for a long time by the program and, at the same time, the
// other channel (the same kind of stream) by cvlc as it comes.
int hour(int minutes, QTextStream& out)
{
    const int base = 21000 + static_cast<int>(QCoreApplication::applicationPid() % 15000);
    E2EHarness harness(twoChannels(base, {QStringLiteral("mpeg2video"), 12}));
    if (!startAll(harness, out) || !showList(harness))
        return 1;
    harness.click(harness.listItemRect(0).center() + QPoint(60, 0));
    const int id =
        harness.launchOnDisplay(QStringLiteral("cvlc"), cvlcProgram(),
                                cvlcCommand({QStringLiteral("udp://@127.0.0.1:%1").arg(base + 2)}));
    qint64 peer = 0;
    E2EHarness::waitUntil([&] { return (peer = peerPid()) != 0; }, 10000);
    if (id < 0 || peer == 0) {
        out << "cvlc did not start" << Qt::endl;
        return 1;
    }
    const qint64 mine = harness.programPid();
    QTest::qWait(10000); // both playing steadily
    const QString shot = QDir::temp().filePath(QStringLiteral("bench_zap_hour.png"));
    if (harness.screenshot().save(shot))
        out << "both players after 10 s: " << shot << Qt::endl;
    out << "| minute | Quorvane RSS, MB | threads | descriptors | processor, s | cvlc RSS, MB | threads | "
           "descriptors | processor, s | RSS Quorvane / cvlc "
           "|\n|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
        << Qt::endl;
    QElapsedTimer clock;
    clock.start();
    for (int minute = 0; minute <= minutes; ++minute) {
        while (clock.elapsed() < minute * 60000LL)
            QTest::qWait(1000);
        const ProcessUsage a = processUsage(mine), b = processUsage(peer);
        out << "| " << minute << " | " << QString::number(a.rssMb, 'f', 1) << " | " << a.threads << " | "
            << a.fds << " | " << QString::number(processorSeconds(mine), 'f', 1) << " | "
            << QString::number(b.rssMb, 'f', 1) << " | " << b.threads << " | " << b.fds << " | "
            << QString::number(processorSeconds(peer), 'f', 1) << " | "
            << QString::number(b.rssMb > 0 ? a.rssMb / b.rssMb : 0, 'f', 2) << " |" << Qt::endl;
    }
    harness.stopOnDisplay(id);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("memory"))
        return memory(args.size() > 1 ? args.at(1).toInt() : 1000, out);
    if (args.value(0) == QLatin1String("hour"))
        return hour(args.size() > 1 ? std::max(1, args.at(1).toInt()) : 60, out);
    if (args.value(0) == QLatin1String("keys"))
        return keyAgainstClick(args.size() > 1 ? std::max(1, args.at(1).toInt()) : 10, out);
    if (args.value(0) == QLatin1String("trace"))
        return trace(args.size() > 1 ? args.at(1).toInt() : 2, out);
    const int rounds = args.isEmpty() ? 5 : std::max(1, args.at(0).toInt());
    auto value = [&](const QString& key) {
        const QStringList found = args.filter(QRegularExpression(QStringLiteral("^%1=").arg(key)));
        return found.isEmpty() ? QString() : found.first().mid(key.size() + 1);
    };
    Conditions conditions;
    if (args.contains(QLatin1String("jitter=ordered")))
        conditions.jitter = Conditions::Jitter::InOrder;
    else if (args.contains(QLatin1String("jitter")))
        conditions.jitter = Conditions::Jitter::Reordering;
    if (!value(QStringLiteral("mux")).isEmpty())
        conditions.muxDelayMs = value(QStringLiteral("mux")).toInt();
    return zap(rounds, conditions, value(QStringLiteral("only")), out);
}
