// Skins: the time to switch a skin with a list of a given size, and the first
// paint after start with the Dark skin against the plain look.
//
// bench_skins [sizes...]          (default 150 10000); runs offscreen by itself
// bench_skins --shots FOLDER      saves the three windows under each skin, with
//                                 the 153 sample channels in the list
//
// The plain start is had without touching the program: the "dark" item is
// checked before the first activation, so the initialisation's darkClick
// takes the skin away instead of giving it.

#include "channels/TPLListBox.h"
#include "channels/TPLListBoxItem.h"
#include "support/ChannelAnswers.h"
#include "support/ProgramFixture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QPropertyAnimation>
#include <QTextStream>
#include <algorithm>
#include <functional>

namespace {

const QString deadService = QStringLiteral("http://127.0.0.1:9/index.php");
// The tests' stand-in media library: it loads at once and plays nothing, so
// the figures are the windows' alone.
const QString fakeLibrary = QStringLiteral(FAKEVLC_FULL_DIR);

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double msSince(const QElapsedTimer& clock)
{
    return clock.nsecsElapsed() / 1e6;
}

// Shows the window and waits for the first activation's initialisation.
void startUp(ProgramFixture& program)
{
    program.setLibraryFolder(fakeLibrary);
    program.form.show();
    while (!program.form.initialised())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    QCoreApplication::processEvents();
    program.form.ui.FloatAnimation1->stop();
    program.form.setPlWidth(TForm1::plOpenWidth);
}

struct SwitchTimes {
    double switchMs = 0;    // the handler alone: the sheets given to the three windows
    double repaintedMs = 0; // and the main window painted in the new skin
};

SwitchTimes switchTimes(int channels)
{
    ProgramFixture program(deadService);
    startUp(program);
    TForm1& form = program.form;
    form.exchange().set_playlist(QString::fromUtf8(answerFor(channels)));
    form.repaint();

    // Every move between skins: Dark → Hud → Metro → Dark → plain → Dark.
    const QList<std::function<void()>> steps = {[&] { form.HudClick(); }, [&] { form.metroClick(); },
                                                [&] { form.darkClick(); }, [&] { form.darkClick(); },
                                                [&] { form.darkClick(); }};
    // The worst case: every item has been shown and holds an applied style,
    // which the switch releases.
    TPLListBox* list = form.ui.pl;
    auto applyAllStyles = [list] {
        for (int i = 0; i < list->Count(); ++i)
            if (!list->ItemByIndex(i)->StyleApplied())
                list->ItemByIndex(i)->ApplyStyle();
    };
    QList<double> alone, repainted;
    for (int round = 0; round < 6; ++round)
        for (const auto& step : steps) {
            applyAllStyles();
            QElapsedTimer clock;
            clock.start();
            step();
            alone << msSince(clock);
            form.repaint();
            repainted << msSince(clock);
            QCoreApplication::processEvents();
        }
    return {median(alone), median(repainted)};
}

// Notes when the status bar, painted last of the main window's regions, is
// first painted after the initialisation (and so in the start's final look).
class FirstPaint : public QObject {
public:
    FirstPaint(TForm1& form) : m_form(form) { form.ui.StatusBar1->installEventFilter(this); }
    bool done = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_form.initialised())
            done = true;
        return false;
    }

private:
    TForm1& m_form;
};

// From the making of the windows to the end of the first frame painted after
// the initialisation.
double firstPaint(bool plain)
{
    QElapsedTimer clock;
    clock.start();
    ProgramFixture program(deadService);
    program.setLibraryFolder(fakeLibrary);
    if (plain)
        program.form.ui.dark->setChecked(true);
    FirstPaint probe(program.form);
    program.form.show();
    while (!probe.done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    QCoreApplication::processEvents(); // the rest of that frame
    const double ms = msSince(clock);
    if (program.form.skins().current() != (plain ? Skin::None : Skin::Dark))
        qFatal("the start did not end in the expected look");
    return ms;
}

void saveShots(const QString& folder)
{
    QDir().mkpath(folder);
    ProgramFixture program(deadService);
    startUp(program);
    TForm1& form = program.form;
    form.Button2Click(); // the 153 sample channels
    form.ui.pl->SetItemIndex(2);
    QCoreApplication::processEvents();

    const QList<std::pair<const char*, std::function<void()>>> looks = {
        {"dark", [] {}},
        {"plain", [&] { form.darkClick(); }},
        {"hud", [&] { form.HudClick(); }},
        {"metro", [&] { form.metroClick(); }},
    };
    for (const auto& [name, choose] : looks) {
        choose();
        QCoreApplication::processEvents();
        const QString base = folder + QLatin1Char('/') + QLatin1String(name);
        form.grab().save(base + QStringLiteral("-form1.png"));
        program.fvlc.grab().save(base + QStringLiteral("-fvlc.png"));
        program.fpin.grab().save(base + QStringLiteral("-fpin.png"));
        form.ui.скины->adjustSize();
        form.ui.скины->grab().save(base + QStringLiteral("-menu.png"));
    }
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);

    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() == 2 && args.first() == QLatin1String("--shots")) {
        saveShots(args.at(1));
        out << "saved in " << args.at(1) << "\n";
        return 0;
    }
    QList<int> sizes;
    for (const QString& a : args)
        sizes << a.toInt();
    if (sizes.isEmpty())
        sizes = {150, 10000};

    out << "| channels | switch a skin (ms) | switch and repaint the main window (ms) |\n";
    out << "|---:|---:|---:|\n";
    for (int n : sizes) {
        const SwitchTimes t = switchTimes(n);
        out << "| " << n << " | " << QString::number(t.switchMs, 'f', 2) << " | "
            << QString::number(t.repaintedMs, 'f', 2) << " |\n";
        out.flush();
    }

    firstPaint(false); // warm-up: fonts, resources
    QList<double> dark, plain;
    for (int round = 0; round < 31; ++round) {
        dark << firstPaint(false);
        plain << firstPaint(true);
    }
    out << "\n| start | first frame after the initialisation, median of 31 (ms) |\n";
    out << "|---|---:|\n";
    out << "| Dark skin | " << QString::number(median(dark), 'f', 1) << " |\n";
    out << "| plain look | " << QString::number(median(plain), 'f', 1) << " |\n";
    return 0;
}
