// Channel logos for a list of many channels, each with a logo of its own: the
// window's longest pause and the time until every logo shows, when they are
// fetched over HTTP (from a server in another thread) and when a later run
// finds them in its cache; beside the same window with no logos to get.
//
//   bench_logos [channels] [side]   (default 150 channels, logos 512 px a side)
//
// The default's logos (26 MB) fit the cache's bound, so the second run reads
// every one of them from the cache.

#include "FileServer.h"
#include "PauseWatch.h"
#include "channels/ChannelListExchange.h"
#include "channels/ChannelListModel.h"
#include "channels/ClientDataSet.h"
#include "channels/LogoFetcher.h"
#include "channels/TPLListBox.h"
#include "channels/TPLListBoxItem.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace {

// A logo as operators draw them: a gradient, a ring and a name, with a
// little noise so that it compresses as a photograph-like picture does.
void writeLogo(const QString& path, int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient gradient(side / 2.0, side / 2.0, side / 2.0);
    gradient.setColorAt(0, QColor(0xF0, 0x80, 0x20));
    gradient.setColorAt(1, QColor(0x30, 0x20, 0x90));
    painter.setBrush(gradient);
    painter.setPen(QPen(Qt::white, side / 20.0));
    painter.drawEllipse(QRectF(side * 0.05, side * 0.05, side * 0.9, side * 0.9));
    painter.setFont(QFont(QStringLiteral("Sans"), side / 8));
    painter.drawText(QRect(0, 0, side, side), Qt::AlignCenter, QStringLiteral("TV 1"));
    painter.end();
    QRandomGenerator random(7);
    for (int y = 0; y < side; y += 2)
        for (int x = 0; x < side; x += 3)
            if (qAlpha(image.pixel(x, y)) > 0)
                image.setPixel(x, y, image.pixel(x, y) ^ (random.generate() & 0x070707));
    image.save(path, "PNG");
}

struct Phase {
    double allShownMs = -1;
    double longestPauseMs = 0;
    double listSetMs = 0;
};

// The list filled with channels (their logos at urls, or none), and the
// window's thread watched by a 1 ms timer until every logo shows, or for
// idleMs when there are none.
Phase measure(QApplication& app, const QStringList& urls, const QString& cacheDir, int idleMs = 0)
{
    TPLListBox pl;
    LogoFetcher logos(pl, cacheDir);
    ClientDataSet table;
    const qint64 generic = plitemDefaultPicture().cacheKey();
    auto allShown = [&] {
        if (pl.Count() < urls.size())
            return false;
        for (int row = 0; row < pl.Count(); ++row)
            if (pl.model()->index(row, 0).data(ChannelListModel::IconRole).value<QPixmap>().cacheKey() ==
                generic)
                return false;
        return true;
    };

    Phase phase;
    QElapsedTimer clock;
    clock.start();
    int ticks = 0;
    PauseWatch pauses([&] {
        if (++ticks % 10)
            return;
        if (idleMs > 0 ? clock.elapsed() >= idleMs : allShown()) {
            phase.allShownMs = clock.nsecsElapsed() / 1e6;
            app.quit();
        }
    });
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, &app, &QCoreApplication::quit);
    giveUp.start(120000);
    // Filled from the event loop, as a list comes from the service.
    QTimer::singleShot(0, &app, [&] {
        QElapsedTimer setting;
        setting.start();
        for (int c = 0; c < urls.size(); ++c) {
            table.AppendRecord(QString::number(c + 1), QString::number(c), urls.at(c),
                               QStringLiteral("Канал %1").arg(c), QStringLiteral("udp://@239.0.0.1:1234"),
                               {});
            pl_set(pl, table);
        }
        phase.listSetMs = setting.nsecsElapsed() / 1e6;
    });
    app.exec();
    phase.longestPauseMs = pauses.longestMs();
    return phase;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int channels = argc > 1 ? std::max(1, atoi(argv[1])) : 150;
    const int side = argc > 2 ? std::max(16, atoi(argv[2])) : 512;
    QTemporaryDir dir;
    const QString logo = dir.filePath(QStringLiteral("logo.png"));
    writeLogo(logo, side);
    FileServer server(logo);
    QStringList urls;
    for (int c = 0; c < channels; ++c)
        urls << server.url(QStringLiteral("/logo/%1.png").arg(c)).toString();
    const QString cache = dir.filePath(QStringLiteral("cache"));

    std::printf("%d channels, each with a logo of its own: %d px a side, %lld bytes of PNG\n\n", channels,
                side, static_cast<long long>(QFileInfo(logo).size()));
    std::printf("| run | every logo shown, ms | filling the list, ms | window's longest pause, ms |\n");
    std::printf("|---|---|---|---|\n");
    const Phase fetched = measure(app, urls, cache);
    std::printf("| fetched | %.0f | %.1f | %.1f |\n", fetched.allShownMs, fetched.listSetMs,
                fetched.longestPauseMs);
    const Phase cached = measure(app, urls, cache);
    std::printf("| from the cache | %.0f | %.1f | %.1f |\n", cached.allShownMs, cached.listSetMs,
                cached.longestPauseMs);
    QStringList none;
    for (int c = 0; c < channels; ++c)
        none << QString();
    const Phase idle = measure(app, none, cache, int(std::max(fetched.allShownMs, 1000.0)));
    std::printf("| no logos (the machine's own pauses) | - | %.1f | %.1f |\n", idle.listSetMs,
                idle.longestPauseMs);
    return 0;
}
