// Reading generated XMLTV guides: the time and peak memory of the reader
// beside the floor of reading (and decompressing) the same bytes, and the
// longest pause of the window's thread while a guide is fetched, read in the
// worker and shown in a list of its channels. Each measure runs in a process
// of its own, so that its peak resident size is its own.
//
//   bench_guide [megabytes...]          (default 10 100)
//   bench_guide floor|parse|pause FILE  one measure, as the driver runs it

#include "FileServer.h"
#include "PauseWatch.h"
#include "channels/ChannelListExchange.h"
#include "channels/ClientDataSet.h"
#include "channels/Guide.h"
#include "channels/GuideLines.h"
#include "channels/GuideSource.h"
#include "channels/TPLListBox.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <zlib.h>

namespace {

// The process's peak resident size (VmHWM, which starts afresh at exec,
// unlike getrusage's, which keeps the parent's).
double peakMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

QString xmltvTime(qint64 secs)
{
    return QDateTime::fromSecsSinceEpoch(secs, Qt::UTC).toString(QStringLiteral("yyyyMMddHHmmss +0000"));
}

// About megabytes of guide: channels × 7 days of half-hour programmes from a
// day ago, 100 channels for each 20 MB.
void generate(const QString& path, int megabytes, bool gzip)
{
    const int channels = std::max(1, megabytes * 5);
    const qint64 from = QDateTime::currentSecsSinceEpoch() / 1800 * 1800 - 86400;
    // Descriptions of words drawn at random, so that the guide compresses
    // about as well as a real one.
    const QList<QByteArray> words =
        QStringLiteral(
            "передача фильм новости спорт погода студия гости ведущий сериал серия сезон выпуск обзор матч "
            "концерт музыка история природа путешествие кухня рецепт здоровье наука техника дети мультфильм "
            "документальный художественный комедия драма детектив премьера прямой эфир повтор")
            .toUtf8()
            .split(' ');
    quint32 seed = 12345;
    auto desc = [&] {
        QByteArray d;
        for (int i = 0; i < 40; ++i) {
            seed = seed * 1664525u + 1013904223u;
            d += words[static_cast<int>((seed >> 8) % static_cast<quint32>(words.size()))] + ' ';
        }
        return d;
    };
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv>\n";
    for (int c = 0; c < channels; ++c)
        xml += "<channel id=\"" + QByteArray::number(c) + "\"><display-name lang=\"ru\">Канал " +
               QByteArray::number(c) + "</display-name></channel>\n";
    for (int c = 0; c < channels; ++c)
        for (qint64 t = from; t < from + 7 * 86400; t += 1800)
            xml += "<programme start=\"" + xmltvTime(t).toLatin1() + "\" stop=\"" +
                   xmltvTime(t + 1800).toLatin1() + "\" channel=\"" + QByteArray::number(c) +
                   "\"><title lang=\"ru\">Передача " + QByteArray::number(t % 97) +
                   "</title><title lang=\"en\">Show</title><desc lang=\"ru\">" + desc() +
                   "</desc></programme>\n";
    xml += "</tv>\n";
    if (gzip) {
        gzFile out = gzopen(QFile::encodeName(path).constData(), "wb6");
        gzwrite(out, xml.constData(), static_cast<unsigned>(xml.size()));
        gzclose(out);
    } else {
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(xml);
    }
}

// Reads the file as the reader does, chunk by chunk, decompressing a gzip
// one, and does nothing with the bytes.
int floorOf(const QString& path)
{
    QElapsedTimer clock;
    clock.start();
    gzFile in = gzopen(QFile::encodeName(path).constData(), "rb"); // reads a plain file as it is
    gzbuffer(in, 64 * 1024);
    QByteArray chunk(64 * 1024, '\0');
    qint64 total = 0;
    for (int n; (n = gzread(in, chunk.data(), static_cast<unsigned>(chunk.size()))) > 0;)
        total += n;
    gzclose(in);
    std::printf("%lld %.1f %.1f 0 0\n", static_cast<long long>(clock.elapsed()), peakMiB(), total / 1e6);
    return 0;
}

int parseOf(const QString& path)
{
    QElapsedTimer clock;
    clock.start();
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const Guide guide = readGuide(file, QDateTime::currentSecsSinceEpoch());
    std::printf("%lld %.1f %.1f %d %d\n", static_cast<long long>(clock.elapsed()), peakMiB(),
                guide.keptBytes / 1e6, guide.programmeCount(), guide.complete ? 1 : 0);
    return 0;
}

// The window's thread, as in the program: a list of the guide's channels,
// the guide fetched over HTTP (from a server in another thread), read in the
// background, then shown. A 1 ms timer
// notes how late it fires.
int pauseOf(const QString& path, int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TPLListBox pl;
    ClientDataSet table;
    for (int c = 0; c < 500; ++c) {
        table.AppendRecord(QString::number(c + 1), QString::number(c), {}, QStringLiteral("Канал %1").arg(c),
                           QStringLiteral("udp://@239.0.0.1:1234"), {});
        pl_set(pl, table);
    }
    GuideLines lines(pl);
    FileServer server(path);
    GuideSource source(server.url());
    QElapsedTimer clock;
    clock.start();
    PauseWatch pauses;
    int programmes = 0;
    double showMs = 0;
    double loading = 0;
    qint64 loadingMs = 0;
    QObject::connect(&source, &GuideSource::guideReady, [&](std::shared_ptr<const Guide> guide) {
        programmes = guide->programmeCount();
        QElapsedTimer showing;
        showing.start();
        lines.setGuide(guide);
        showMs = showing.nsecsElapsed() / 1e6;
        // A few more ticks after the lines are shown; then as long again
        // with nothing to do, for the pauses the machine itself makes.
        QTimer::singleShot(50, &app, [&] {
            loading = pauses.longestMs();
            loadingMs = clock.elapsed();
            pauses.reset();
            QTimer::singleShot(std::min<qint64>(loadingMs, 5000), &app, &QCoreApplication::quit);
        });
    });
    QObject::connect(&source, &GuideSource::fetchFailed, &app, &QCoreApplication::quit);
    source.start();
    app.exec();
    std::printf("%lld %.1f %.2f %d %.2f %.2f\n", static_cast<long long>(loadingMs), peakMiB(), loading,
                programmes, pauses.longestMs(), showMs);
    return 0;
}

QStringList run(const QString& self, const QString& mode, const QString& file)
{
    QProcess p;
    p.start(self, {mode, file});
    p.waitForFinished(-1);
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 3) {
        const QString mode = QString::fromLatin1(argv[1]);
        const QString file = QString::fromLocal8Bit(argv[2]);
        if (mode == QLatin1String("floor"))
            return floorOf(file);
        if (mode == QLatin1String("parse"))
            return parseOf(file);
        if (mode == QLatin1String("pause"))
            return pauseOf(file, argc, argv);
    }
    QCoreApplication app(argc, argv);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << QString::fromLatin1(argv[i]).toInt();
    if (sizes.isEmpty())
        sizes = {10, 100};

    QTemporaryDir dir;
    QTextStream out(stdout);
    out << "| guide | file MB | floor: read (+ gunzip) ms | reader ms | ratio | floor peak MiB | reader peak "
           "MiB "
           "| kept MB | programmes kept | window's longest pause ms: loading (fetch, read, show) | idle, as "
           "long | showing 500 lines ms |\n"
        << "|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (int mb : sizes)
        for (bool gz : {false, true}) {
            const QString file = dir.filePath(QStringLiteral("guide%1.xml%2").arg(mb).arg(gz ? ".gz" : ""));
            generate(file, mb, gz);
            const QStringList f = run(app.applicationFilePath(), QStringLiteral("floor"), file);
            const QStringList r = run(app.applicationFilePath(), QStringLiteral("parse"), file);
            const QStringList w = run(app.applicationFilePath(), QStringLiteral("pause"), file);
            out << "| " << f.value(2) << " MB " << (gz ? "gzip" : "plain") << " | "
                << QString::number(QFile(file).size() / 1e6, 'f', 1) << " | " << f.value(0) << " | "
                << r.value(0) << " | "
                << QString::number(r.value(0).toDouble() / std::max(1.0, f.value(0).toDouble()), 'f', 1)
                << " | " << f.value(1) << " | " << r.value(1) << " | " << r.value(2) << " | " << r.value(3)
                << " | " << w.value(2) << " | " << w.value(4) << " | " << w.value(5) << " |\n";
            out.flush();
        }
    return 0;
}
