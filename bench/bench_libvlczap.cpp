// The media library alone making the changes of channel that the program
// makes: one instance for the run, and for each change the old player
// stopped and released (and the allocator trimmed) and a new one made for the
// other stream, drawing into this program's window. No list, no overlays, no
// signal watch: what this leaves behind is the library's. Started by
// `bench_zap memory` on its virtual display, beside the program.
//
//   bench_libvlczap <address> <address> [changes] [interval ms]
//
// Writes a line of resident memory, threads and descriptors after 10, 100,
// every 250 and the last change, each after the same pause as the program's.

#include "player/StreamOptions.h"
#include "player/vlc.h"
#include "ProcessUsage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextStream>
#include <QWidget>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

QString usage()
{
    const ProcessUsage u = processUsage(QCoreApplication::applicationPid());
    return QStringLiteral("%1 | %2 | %3").arg(u.rssMb, 0, 'f', 1).arg(u.threads).arg(u.fds);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return 2;
    const int changes = args.value(2, QStringLiteral("1000")).toInt();
    const int intervalMs = args.value(3, QStringLiteral("150")).toInt();
    if (bindVlcLibrary(readVlcLibraryLocation().folder).outcome != VlcBindResult::Outcome::Bound) {
        out << "the media library could not be loaded" << Qt::endl;
        return 1;
    }
    QWidget window;
    window.setWindowTitle(QStringLiteral("libvlc alone"));
    window.resize(480, 270);
    window.show();
    const auto drawable = static_cast<uint32_t>(window.winId());
    const QList<QByteArray> options = streamOptions();

    out << "| changes | RSS, MB | threads | descriptors |\n|---:|---:|---:|---:|\n| 0 | " << usage() << " |"
        << Qt::endl;
    plibvlc_instance_t instance = libvlc_new(0, nullptr);
    plibvlc_media_player_t player = nullptr;
    int pictures = 0; // changes that got as far as a video output
    for (int done = 1; done <= changes && instance; ++done) {
        if (player) {
            pictures += libvlc_media_player_has_vout(player) > 0 ? 1 : 0;
            libvlc_media_player_stop(player);
            libvlc_media_player_release(player);
#if defined(__GLIBC__)
            malloc_trim(0);
#endif
        }
        plibvlc_media_t media = libvlc_media_new_location(instance, args.at(done % 2).toUtf8().constData());
        for (const QByteArray& option : options)
            libvlc_media_add_option(media, option.constData());
        player = libvlc_media_player_new_from_media(media);
        libvlc_media_release(media);
        libvlc_video_set_mouse_input(player, 0);
        libvlc_video_set_key_input(player, 0);
        libvlc_media_player_set_xwindow(player, drawable);
        libvlc_media_player_play(player);
        QTest::qWait(intervalMs);
        if (done == 10 || done == 100 || done % 250 == 0 || done == changes) {
            QTest::qWait(1500);
            out << "| " << done << " | " << usage() << " |" << Qt::endl;
        }
    }
    out << "\n"
        << pictures << " of " << changes - 1 << " players had a video output when stopped" << Qt::endl;
    if (player) {
        libvlc_media_player_stop(player);
        libvlc_media_player_release(player);
    }
    if (instance)
        libvlc_release(instance);
    return 0;
}
