// Loading a channel list of a given size, from the service's answer to the
// painted list, against a peer that builds one widget per channel. Also the
// longest time the window could not handle events during the load.
//
// bench_channellist [sizes...]   (default 150 10000); runs offscreen by itself.

#include "channels/TPLListBox.h"
#include "support/ChannelAnswers.h"
#include "support/ProgramFixture.h"

#include <QPropertyAnimation>

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

namespace {

struct Measure {
    double ms = 0;
    double longestStallMs = 0;
    double scrollFrameMs = 0;
};

// Scrolls from top to bottom in 100 steps, painting each; the mean frame time.
double scrollFrame(QAbstractItemView& view)
{
    QScrollBar* bar = view.verticalScrollBar();
    QElapsedTimer clock;
    clock.start();
    constexpr int steps = 100;
    for (int i = 0; i <= steps; ++i) {
        bar->setValue(bar->maximum() * i / steps);
        view.viewport()->repaint();
    }
    return clock.nsecsElapsed() / 1e6 / (steps + 1);
}

// Runs load() while a 1 ms timer notes the longest gap between its ticks.
Measure measure(const std::function<void()>& load)
{
    QElapsedTimer lastTick;
    qint64 longest = 0;
    QTimer probe;
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        longest = std::max(longest, lastTick.nsecsElapsed());
        lastTick.restart();
    });
    QElapsedTimer clock;
    clock.start();
    lastTick.start();
    probe.start();
    load();
    longest = std::max(longest, lastTick.nsecsElapsed());
    return {clock.nsecsElapsed() / 1e6, longest / 1e6};
}

Measure quorvane(int channels)
{
    ProgramFixture program(QStringLiteral("http://127.0.0.1:9/index.php"));
    program.form.show();
    program.form.ui.FloatAnimation1->stop();
    program.form.setPlWidth(TForm1::plOpenWidth); // the list fully open, as the user sees it
    const QString answer = QString::fromUtf8(answerFor(channels));
    Measure m = measure([&] {
        program.form.exchange().set_playlist(answer);
        program.form.ui.pl->viewport()->repaint();
        QCoreApplication::processEvents();
    });
    m.scrollFrameMs = scrollFrame(*program.form.ui.pl);
    return m;
}

// The peer: a list widget with one composed widget per channel.
Measure widgetPerItem(int channels)
{
    QListWidget list;
    list.resize(200, 375);
    list.show();
    const QString answer = QString::fromUtf8(answerFor(channels));
    Measure m = measure([&] {
        const QJsonArray items =
            QJsonDocument::fromJson(answer.toUtf8()).object().value("result").toArray().last().toArray();
        for (const QJsonValue& v : items) {
            const QJsonObject c = v.toObject();
            auto* row = new QWidget;
            auto* h = new QHBoxLayout(row);
            h->addWidget(new QLabel(QString::number(c.value("no").toInt())));
            auto* icon = new QLabel;
            icon->setPixmap(
                QPixmap(QStringLiteral("units/ico/%1").arg(c.value("icon").toString().section('/', -1))));
            h->addWidget(icon);
            auto* texts = new QVBoxLayout;
            texts->addWidget(new QLabel(c.value("name").toString()));
            texts->addWidget(new QLabel(QStringLiteral("Программа передач")));
            texts->addWidget(new QLabel(c.value("host").toString()));
            h->addLayout(texts);
            auto* item = new QListWidgetItem(&list);
            item->setSizeHint(QSize(200, 64));
            list.setItemWidget(item, row);
        }
        list.viewport()->repaint();
        QCoreApplication::processEvents();
    });
    m.scrollFrameMs = scrollFrame(list);
    return m;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << QString::fromLatin1(argv[i]).toInt();
    if (sizes.isEmpty())
        sizes = {150, 10000};

    QTextStream out(stdout);
    out << "| channels | load: Quorvane (ms) | load: widget per item (ms) | ratio | longest stall: Quorvane "
           "(ms) | longest stall: widget per item (ms) | scroll frame: Quorvane (ms) | scroll frame: widget "
           "per item (ms) |\n";
    out << "|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    for (int n : sizes) {
        const Measure ours = quorvane(n);
        const Measure peer = widgetPerItem(n);
        out << "| " << n << " | " << QString::number(ours.ms, 'f', 1) << " | "
            << QString::number(peer.ms, 'f', 1) << " | " << QString::number(peer.ms / ours.ms, 'f', 1)
            << "x | " << QString::number(ours.longestStallMs, 'f', 1) << " | "
            << QString::number(peer.longestStallMs, 'f', 1) << " | "
            << QString::number(ours.scrollFrameMs, 'f', 2) << " | "
            << QString::number(peer.scrollFrameMs, 'f', 2) << " |\n";
        out.flush();
    }
    return 0;
}
