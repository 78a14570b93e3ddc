// Tries against a relay that is down, as the player makes them (the stream
// stopped and released, a new player for the same address), back to back:
// an hour of tries at the longest wait is 120 of them; this runs many times
// that, and shows the resident memory, threads and processor time as they go.
// Beside it, cvlc told to repeat the same address for as long as the tries took.
// Nothing listens at the address (127.0.0.1).
//
//   bench_deadrelay [tries]   (default 1000)

#include "player/StreamOptions.h"
#include "player/VlcPlayback.h"
#include "player/vlc.h"
#include "ProcessUsage.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTextStream>
#include <QThread>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// Memory and threads of a process, and its processor time so far.
struct Usage {
    double rssMb = 0;
    int threads = 0;
    double cpuS = 0;
};

Usage usageOf(qint64 pid)
{
    const ProcessUsage u = processUsage(pid);
    return {u.rssMb, u.threads, processorSeconds(pid)};
}

QString row(const QString& first, const Usage& u)
{
    return QStringLiteral("| %1 | %2 | %3 | %4 |")
        .arg(first)
        .arg(u.rssMb, 0, 'f', 1)
        .arg(u.threads)
        .arg(u.cpuS, 0, 'f', 1);
}

qint64 vlcPid()
{
    // setpriv execs cvlc, which execs vlc.
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(entry));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "vlc")
            return entry.toLongLong();
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int tries = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 1000;

    quint16 port = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    }
    const QByteArray address =
        QStringLiteral("http://127.0.0.1:%1/udp/239.255.0.1:1234").arg(port).toLatin1();

    if (bindVlcLibrary(readVlcLibraryLocation().folder).outcome != VlcBindResult::Outcome::Bound) {
        out << "the media library could not be loaded" << Qt::endl;
        return 1;
    }
    const qint64 self = QCoreApplication::applicationPid();
    out << "| tries | RSS, MB | threads | processor, s |\n|---:|---:|---:|---:|\n";
    out << row(QStringLiteral("0"), usageOf(self)) << Qt::endl;
    QElapsedTimer clock;
    clock.start();
    {
        VlcPlayback playback;
        int failedToEnd = 0;
        for (int done = 1; done <= tries; ++done) {
            if (playback.start(address, 0, streamOptions()) != VlcPlayback::StartResult::Started)
                return 1;
            QElapsedTimer wait;
            wait.start();
            while (!playback.signalSample().over && wait.elapsed() < 3000)
                QThread::msleep(5);
            if (!playback.signalSample().over)
                ++failedToEnd;
            playback.stop();
            playback.release();
            if (done == 10 || done == 100 || done % 250 == 0 || done == tries)
                out << row(QString::number(done), usageOf(self)) << Qt::endl;
        }
        if (failedToEnd)
            out << failedToEnd << " tries did not end within 3 s" << Qt::endl;
    }
    const qint64 spent = clock.elapsed();
    out << "\n" << tries << " tries in " << spent / 1000.0 << " s" << Qt::endl;

    // cvlc repeating the same dead address for as long.
    QProcess cvlc;
    const QStringList cvlcArgs{QStringLiteral("--intf"), QStringLiteral("dummy"), QStringLiteral("--repeat"),
                               QString::fromLatin1(address)};
    if (geteuid() == 0)
        cvlc.start(QStringLiteral("setpriv"),
                   QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                               QStringLiteral("--clear-groups"), QStringLiteral("cvlc")} +
                       cvlcArgs);
    else
        cvlc.start(QStringLiteral("cvlc"), cvlcArgs);
    cvlc.waitForStarted();
    QThread::msleep(2000);
    const qint64 pid = vlcPid();
    out << "\n| cvlc --repeat | RSS, MB | threads | processor, s |\n|---|---:|---:|---:|\n";
    out << row(QStringLiteral("after 2 s"), usageOf(pid)) << Qt::endl;
    QThread::msleep(static_cast<unsigned long>(qMax<qint64>(0, spent - 2000)));
    out << row(QStringLiteral("after %1 s").arg(qMax<qint64>(spent, 2000) / 1000), usageOf(pid)) << Qt::endl;
    cvlc.kill();
    cvlc.waitForFinished();
    return 0;
}
