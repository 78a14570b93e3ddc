// The real program plays a real multicast channel while the person watching
// moves it between windows: a double-click on the picture maximises the main
// window and a second one restores it; "на весь экран" from the picture's
// popup menu fills the screen without a frame and leaves it again; "окна" →
// "окно" frames the docked picture; "окна" → "отвязать" plays it in a framed
// window "Fvlc" of its own and a second "отвязать" brings it back; "выход"
// from the popup menu ends the program with code 0. The channel plays on
// through all of it. Runs in a network namespace of its own (in-netns.sh).

#include "E2EHarness.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

constexpr int tolerance = 60;
constexpr double shownShare = 0.25;
constexpr double absentShare = 0.02;
// Changes of a playing picture in a few seconds: it moves every frame.
constexpr int minimumChanges = 5;

const E2EChannel channel{1, QStringLiteral("Зелёный канал"), QColor(0x20, 0xC0, 0x40),
                         QStringLiteral("239.255.43.1"), 5101};

bool hasState(const QString& states, const char* state)
{
    return states.contains(QLatin1String(state));
}

bool maximisedState(const QString& states)
{
    return hasState(states, "_NET_WM_STATE_MAXIMIZED_VERT") &&
           hasState(states, "_NET_WM_STATE_MAXIMIZED_HORZ");
}

// What the screenshots showed in one place after a command: when the
// picture came that then stayed, and when it first moved. A start takes the
// picture away (the empty panel with the busy indicator) until the new
// stream's first picture; before that the old stream may still be seen in
// the new place, for up to a second on a busy machine, and does not count.
struct Timeline {
    qint64 picture = -1;
    qint64 moving = -1;
};
// How long a picture must stay to be the new stream's.
constexpr qint64 stayingMs = 2000;

} // namespace

class TestE2EDocking : public QObject {
    Q_OBJECT

    std::unique_ptr<E2EHarness> harness;
    QSize normalClient;

    // The player's picture in the main window: the video area less a margin
    // that the list, the control panel and the docked frame may take.
    QRect mainVideo() const { return harness->videoRect().adjusted(8, 30, -8, -8); }

    double shareIn(const QRect& area) const
    {
        return E2EHarness::colourShare(harness->screenshot(), area, channel.colour, tolerance);
    }

    // Screenshots as fast as they come, after action, until the picture
    // moves in the place that area() names, or timeoutMs.
    Timeline watch(const std::function<QRect()>& area, const std::function<bool()>& action, int timeoutMs)
    {
        Timeline run;
        if (!action())
            return run;
        QElapsedTimer clock;
        clock.start();
        QImage previous;
        while (clock.elapsed() < timeoutMs) {
            const QRect rect = area();
            const QImage shot = harness->screenshot();
            const qint64 now = clock.elapsed();
            const double share = rect.isValid() && !shot.isNull()
                                     ? E2EHarness::colourShare(shot, rect, channel.colour, tolerance)
                                     : 0.0;
            if (share < absentShare) {
                run = Timeline();
            } else if (share >= shownShare) {
                const QImage picture = shot.copy(rect);
                if (run.picture < 0)
                    run.picture = now;
                else if (run.moving < 0 && picture != previous)
                    run.moving = now;
                previous = picture;
                if (run.moving >= 0 && now - run.picture >= stayingMs)
                    return run;
            }
            QTest::qWait(5);
        }
        harness->keepEvidence(QStringLiteral("not-playing"));
        return Timeline();
    }

    // True when the picture in area stays and keeps moving for durationMs,
    // as a playing channel's does. A busy machine without a GPU may hold it
    // for a second now and then, so a few changes are enough; a stopped
    // channel makes none.
    bool keepsPlaying(const std::function<QRect()>& area, int durationMs)
    {
        QElapsedTimer clock;
        clock.start();
        QImage previous;
        int changes = -1;
        while (clock.elapsed() < durationMs) {
            const QRect rect = area();
            const QImage shot = harness->screenshot();
            const double share = E2EHarness::colourShare(shot, rect, channel.colour, tolerance);
            if (share < shownShare) {
                qWarning("no picture at %lld ms: share %.2f in %d,%d %dx%d", clock.elapsed(), share, rect.x(),
                         rect.y(), rect.width(), rect.height());
                harness->keepEvidence(QStringLiteral("no-picture"));
                return false;
            }
            const QImage picture = shot.copy(rect);
            if (picture != previous) {
                ++changes;
                previous = picture;
            }
            QTest::qWait(20);
        }
        if (changes >= minimumChanges)
            return true;
        qWarning("the picture changed %d times in %d ms", changes, durationMs);
        harness->keepEvidence(QStringLiteral("still"));
        return false;
    }

    void keep(const QString& tag) const
    {
        // A screenshot of the state, for a person to look at.
        const QString dir = qEnvironmentVariable("QUORVANE_E2E_SHOTS");
        if (!dir.isEmpty())
            harness->screenshot().save(dir + QLatin1Char('/') + tag + QStringLiteral(".png"));
    }

    // Opens the popup menu over the picture and chooses its row-th item
    // (0 "развернуть", 1 "на весь экран", 2 "выход").
    bool choosePopupItem(QPoint over, int row)
    {
        if (!harness->moveMouse(over))
            return false;
        QTest::qWait(100);
        if (!harness->clickHere(3, 1))
            return false;
        // Where it has settled: looked at twice, 100 ms apart, the same.
        QRect menu;
        const bool settled = E2EHarness::waitUntil(
            [&] {
                const QRect seen = harness->popupMenuRect();
                const bool same = seen.isValid() && seen == menu;
                menu = seen;
                return same;
            },
            5000, 100);
        if (!settled) {
            harness->keepEvidence(QStringLiteral("no-popup"));
            return false;
        }
        return harness->click({menu.center().x(), menu.top() + menu.height() * (2 * row + 1) / 6});
    }

    // Chooses the row-th item of the menu "окна" (0 "окно", 1 "отвязать"),
    // with the menu bar shown: "Файл" by the mouse, then the keyboard.
    // Waits for a state; keeps a screenshot and the windows when it does not come.
    bool waitFor(const std::function<bool()>& state, const QString& tag)
    {
        if (E2EHarness::waitUntil(state, 5000, 50))
            return true;
        harness->keepEvidence(tag);
        return false;
    }

    bool chooseWindowsItem(int row)
    {
        if (!harness->click(harness->clientRect().topLeft() + QPoint(20, 10)))
            return false;
        QTest::qWait(300);
        if (!harness->key(QStringLiteral("Right")))
            return false;
        for (int i = 0; i < row; ++i)
            if (!harness->key(QStringLiteral("Down")))
                return false;
        return true;
    }

private slots:
    void initTestCase();
    void doubleClickMaximisesAndRestores();
    void fullScreenFromThePopupMenu();
    void aFrameForTheDockedPicture();
    void undockAndDockAgain();
    void exitFromThePopupMenu();
    void cleanupTestCase() { harness.reset(); }
};

void TestE2EDocking::initTestCase()
{
    if (QString why; !E2EHarness::inTestNamespace(&why))
        QSKIP(qPrintable(why + QStringLiteral(": the test stream is multicast")));
    harness = std::make_unique<E2EHarness>(QList<E2EChannel>{channel});
    QVERIFY2(harness->startPlaying(), qPrintable(harness->error()));
    normalClient = harness->clientRect().size();

    // The channel chosen as a person does, timed the same way as the moves below.
    QVERIFY(harness->keepListOpen());
    QVERIFY2(E2EHarness::waitUntil(
                 [&] {
                     const QRect icon = harness->listItemRect(0).adjusted(20, 10, -130, -10);
                     return E2EHarness::colourCount(harness->screenshot(), icon, channel.colour, 40) >= 300;
                 },
                 20000, 100),
             "the channel list did not show the channel");
    const Timeline chosen =
        watch([&] { return mainVideo(); }, [&] { return harness->click(harness->listItemPoint(0)); }, 20000);
    qInfo("channel chosen: picture %lld ms, moving %lld ms after the click", chosen.picture, chosen.moving);
    QVERIFY2(chosen.moving >= 0, "the chosen channel did not play in the video area");
}

void TestE2EDocking::doubleClickMaximisesAndRestores()
{
    const quint64 main = harness->mainWindow();
    QVERIFY(!maximisedState(harness->windowStateOf(main)));
    QVERIFY(harness->moveMouse(mainVideo().center()));
    QTest::qWait(100);
    QVERIFY(harness->clickHere(1, 2));
    QVERIFY2(waitFor(
                 [&] {
                     return maximisedState(harness->windowStateOf(main)) &&
                            harness->clientRect().width() > normalClient.width() + 300;
                 },
                 QStringLiteral("maximised")),
             "a double-click on the playing picture did not maximise the main window");
    // The picture fills the larger video area, from edge to edge.
    auto middleRow = [&] {
        const QRect video = mainVideo();
        return QRect(video.left(), video.center().y() - 2, video.width(), 4);
    };
    QVERIFY2(waitFor([&] { return shareIn(middleRow()) > 0.9; }, QStringLiteral("filled")),
             "the picture does not fill the maximised video area");
    QVERIFY2(keepsPlaying([&] { return mainVideo(); }, 2500), "the channel stopped playing");

    QVERIFY(harness->moveMouse(mainVideo().center()));
    QTest::qWait(100);
    QVERIFY(harness->clickHere(1, 2));
    QVERIFY2(waitFor(
                 [&] {
                     return !maximisedState(harness->windowStateOf(main)) &&
                            harness->clientRect().size() == normalClient;
                 },
                 QStringLiteral("restored")),
             "a second double-click did not restore the main window");
    QVERIFY(harness->keepListOpen());
    QVERIFY2(keepsPlaying([&] { return mainVideo(); }, 2500), "the channel stopped playing");
}

void TestE2EDocking::fullScreenFromThePopupMenu()
{
    const quint64 main = harness->mainWindow();
    const QRect screen = harness->screenshot().rect();
    // A desktop panel at the bottom: full screen covers it all the same.
    const int panel = harness->startBottomPanel(40);
    QVERIFY2(panel >= 0, "the panel did not reserve its edge of the screen");
    const auto stopPanel = qScopeGuard([&] { harness->stopOnDisplay(panel); });
    QVERIFY(choosePopupItem(mainVideo().center(), 1));
    QVERIFY2(waitFor([&] { return harness->clientRect() == screen; }, QStringLiteral("full-screen")),
             qPrintable(QStringLiteral("full screen: the main window covers %1,%2 %3x%4")
                            .arg(harness->clientRect().x())
                            .arg(harness->clientRect().y())
                            .arg(harness->clientRect().width())
                            .arg(harness->clientRect().height())));
    QCOMPARE(harness->frameExtentsOf(main), QMargins());
    QVERIFY2(harness->windowStateOf(main).contains(QStringLiteral("_NET_WM_STATE_FULLSCREEN")),
             qPrintable(harness->windowStateOf(main)));
    QVERIFY(harness->popupMenuRect().isEmpty());
    QVERIFY(
        waitFor([&] { return shareIn(mainVideo()) >= shownShare; }, QStringLiteral("full-screen-picture")));
    QVERIFY2(keepsPlaying([&] { return mainVideo(); }, 2500), "the channel stopped playing in full screen");
    QVERIFY(harness->keepListOpen());
    QTest::qWait(400);
    keep(QStringLiteral("fullscreen"));

    // Chosen again, it leaves full screen: the window's size and frame are back.
    QVERIFY(choosePopupItem(mainVideo().center(), 1));
    QVERIFY2(waitFor(
                 [&] {
                     return harness->clientRect().size() == normalClient &&
                            harness->frameExtentsOf(main).top() > 10;
                 },
                 QStringLiteral("left-full-screen")),
             "choosing it again did not leave full screen");
    QVERIFY(!maximisedState(harness->windowStateOf(main)));
    QVERIFY(harness->keepListOpen());
    QVERIFY2(keepsPlaying([&] { return mainVideo(); }, 2500), "the channel stopped playing");
}

void TestE2EDocking::aFrameForTheDockedPicture()
{
    // A caption bar of our own at the top of the video area, dark, with
    // the title in light letters.
    auto caption = [&] {
        const QRect video = harness->videoRect();
        return QRect(video.left() + 8, video.top() + 6, video.width() - 60, 18);
    };
    QVERIFY(harness->key(QStringLiteral("alt")));
    QTest::qWait(300);
    const Timeline framed =
        watch([&] { return mainVideo(); },
              [&] { return chooseWindowsItem(0) && harness->key(QStringLiteral("Return")); }, 20000);
    qInfo("окно (framed): picture %lld ms, moving %lld ms after the command", framed.picture, framed.moving);
    QVERIFY2(framed.moving >= 0, "the framed picture did not play");
    QVERIFY2(E2EHarness::inkCount(harness->screenshot(), caption()) > 20,
             "no caption bar with a title over the framed picture");
    keep(QStringLiteral("framed"));

    const Timeline frameless =
        watch([&] { return mainVideo(); },
              [&] { return chooseWindowsItem(0) && harness->key(QStringLiteral("Return")); }, 20000);
    qInfo("окно (frameless): picture %lld ms, moving %lld ms after the command", frameless.picture,
          frameless.moving);
    QVERIFY2(frameless.moving >= 0, "the frameless picture did not play");
    QVERIFY(harness->key(QStringLiteral("alt")));
}

void TestE2EDocking::undockAndDockAgain()
{
    const quint64 main = harness->mainWindow();
    // The main window aside, so that the two windows do not overlap: the
    // undocked one opens at the screen's top-left corner.
    QVERIFY(harness->moveWindow(main, {430, 160}));
    QVERIFY(waitFor([&] { return harness->clientRect().left() >= 430; }, QStringLiteral("moved")));
    QVERIFY(harness->keepListOpen());
    QVERIFY2(keepsPlaying([&] { return mainVideo(); }, 2500), "the channel did not play after the move");

    quint64 undocked = 0;
    auto undockedPicture = [&] {
        if (!undocked)
            undocked = harness->windowTitled(QStringLiteral("Fvlc"));
        return undocked ? harness->clientRectOf(undocked).adjusted(4, 4, -4, -4) : QRect();
    };
    QVERIFY(harness->key(QStringLiteral("alt")));
    QTest::qWait(300);
    const Timeline out = watch(
        undockedPicture, [&] { return chooseWindowsItem(1) && harness->key(QStringLiteral("Return")); },
        20000);
    qInfo("отвязать (undock): picture %lld ms, moving %lld ms after the command", out.picture, out.moving);
    QVERIFY2(undocked != 0, "no window titled Fvlc");
    QVERIFY2(out.moving >= 0, "the undocked window did not play the channel");
    // The window manager's frame: a caption bar and borders.
    const QMargins frame = harness->frameExtentsOf(undocked);
    QVERIFY2(frame.top() > 10 && frame.left() > 0, qPrintable(QStringLiteral("frame %1 %2 %3 %4")
                                                                  .arg(frame.left())
                                                                  .arg(frame.top())
                                                                  .arg(frame.right())
                                                                  .arg(frame.bottom())));
    QVERIFY2(keepsPlaying(undockedPicture, 2500), "the undocked window stopped playing");
    // The windows overlap on this small screen: the part of the main
    // window's video area that the undocked window leaves in view.
    const QRect undockedFrame =
        harness->clientRectOf(undocked).marginsAdded(harness->frameExtentsOf(undocked));
    QRect inView = harness->videoRect();
    inView.setLeft(std::max(inView.left(), undockedFrame.right() + 1));
    QVERIFY(inView.width() >= 100);
    QVERIFY2(shareIn(inView) < absentShare, "the main window still shows the picture");
    keep(QStringLiteral("undocked"));

    // The Alt key works from the undocked window too: the menu bar goes.
    // Its entries "скины", "сенсор" and "language", right of the undocked window.
    const QRect client = harness->clientRect();
    const int menuLeft = std::max(client.left(), undockedFrame.right() + 1);
    const QRect menuBar(menuLeft, client.top(), client.left() + 330 - menuLeft, 18);
    QVERIFY(E2EHarness::inkCount(harness->screenshot(), menuBar) > 20);
    QVERIFY(harness->key(QStringLiteral("alt"), undocked));
    QVERIFY2(waitFor([&] { return E2EHarness::inkCount(harness->screenshot(), menuBar) < 5; },
                     QStringLiteral("alt-from-undocked")),
             "Alt in the undocked window did not take the main window's menu bar away");

    QVERIFY(harness->key(QStringLiteral("alt"), main));
    QTest::qWait(300);
    const Timeline back =
        watch([&] { return mainVideo(); },
              [&] { return chooseWindowsItem(1) && harness->key(QStringLiteral("Return")); }, 20000);
    qInfo("отвязать (dock again): picture %lld ms, moving %lld ms after the command", back.picture,
          back.moving);
    QVERIFY2(back.moving >= 0, "the docked picture did not play again");
    QVERIFY2(waitFor([&] { return harness->windowTitled(QStringLiteral("Fvlc")) == 0; },
                     QStringLiteral("docked-again")),
             "the window Fvlc is still there");
    QVERIFY(harness->key(QStringLiteral("alt")));
    QVERIFY(harness->keepListOpen());
    QVERIFY2(keepsPlaying([&] { return mainVideo(); }, 2500), "the docked channel stopped playing");
}

void TestE2EDocking::exitFromThePopupMenu()
{
    QVERIFY(choosePopupItem(mainVideo().center(), 2));
    QVERIFY2(E2EHarness::waitUntil([&] { return !harness->programRunning(); }, 10000, 50),
             "the program did not end");
    if (harness->programExitCode() != 0) {
        // The whole log (the sanitizers' report, say) goes with the evidence.
        harness->keepEvidence(QStringLiteral("exit"));
        QFAIL(qPrintable(QStringLiteral("exit code %1; the log's end: %2")
                             .arg(harness->programExitCode())
                             .arg(harness->programLog().right(600))));
    }
}

QTEST_GUILESS_MAIN(TestE2EDocking)
#include "tst_e2e_docking.moc"
