// Docking of the player window against a fake media library: the menu
// entries "окно", "отвязать" and "закрепить" move it between docked, framed
// and undocked, each move starting the selected channel again in the window;
// the window follows the video area; the frame drawn inside the main window;
// and the popup menu's maximise, full screen and exit.

#include "channels/TPLListBox.h"
#include "player/FullScreen.h"
#include "player/PlayerFrame.h"
#include "support/AnswerServer.h"
#include "support/FakeLibrary.h"
#include "support/ProgramFixture.h"

#include <QAction>
#include <QLibrary>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

namespace {

int starts(const FakeLibrary& fake)
{
    return static_cast<int>(fake.log().filter("libvlc_media_player_play").size());
}

const QString channelOne = QStringLiteral("udp://@239.0.0.1:1234");

} // namespace

class TestDocking : public QObject {
    Q_OBJECT

    std::unique_ptr<AnswerServer> server;
    std::unique_ptr<ProgramFixture> program;
    FakeLibrary fake;

    TForm1& form() { return program->form; }
    TFvlc& player() { return program->fvlc; }

    // Where the player window is, as a person would tell it.
    QString placement()
    {
        TFvlc& p = player();
        if (p.isWindow())
            return QStringLiteral("top-level");
        // Undocked: in a window of its own, framed by the window manager.
        if (QWidget* own = p.window(); own != &form())
            return own->windowFlags().testFlag(Qt::FramelessWindowHint) || p.geometry() != own->rect()
                       ? QStringLiteral("elsewhere")
                       : QStringLiteral("undocked");
        if (p.parentWidget() == form().clientArea())
            return QStringLiteral("docked");
        if (qobject_cast<PlayerFrame*>(p.parentWidget()) &&
            p.parentWidget()->parentWidget() == form().clientArea())
            return QStringLiteral("framed");
        return QStringLiteral("elsewhere");
    }
    QRectF panelTV() { return QRectF(form().ui.PanelTV->geometry()); }
    QAction* entry(const QString& name)
    {
        if (name == QStringLiteral("окно"))
            return form().ui.окно;
        if (name == QStringLiteral("отвязать"))
            return form().ui.отвязать;
        return form().ui.закрепить;
    }

private slots:
    void init()
    {
        fileName_.clear();
        vlcPlayFlg = false;
        server = std::make_unique<AnswerServer>();
        server->answer(
            R"({"result":[[{"no":1,"id":1,"icon":"","name":"One","host":"239.0.0.1","port":1234,"pincode":""},
            {"no":2,"id":2,"icon":"","name":"Two","host":"239.0.0.2","port":1234,"pincode":""}]]})");
        program = std::make_unique<ProgramFixture>(server->url());
        program->setLibraryFolder(FAKEVLC_FULL_DIR);
        form().show();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
        QTRY_COMPARE(form().ui.pl->Count(), 2);
        QTRY_COMPARE(form().plWidth(), TForm1::plOpenWidth);
        QVERIFY(VLCLibraryReady());
        fake.reset();
    }
    void cleanup()
    {
        player().PlayerDone();
        program->dockForTeardown();
        program.reset();
        server.reset();
    }

    // From each state, each entry of the menu "окна": where the player goes,
    // the check marks, and whether the channel started again.
    void dockFrameAndUndock_data()
    {
        QTest::addColumn<QStringList>("before"); // entries chosen to reach the state
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("framed");
        QTest::addColumn<bool>("undocked");
        QTest::addColumn<bool>("following");
        QTest::addColumn<int>("restarts");
        const QStringList atStart;
        const QStringList framed{"окно"};
        const QStringList undocked{"отвязать"};
        const QStringList undockedFramed{"окно", "отвязать"};
        QTest::newRow("docked + окно") << atStart << "docked"
                                       << "окно"
                                       << "framed" << true << false << true << 1;
        QTest::newRow("framed + окно") << framed << "framed"
                                       << "окно"
                                       << "docked" << false << false << true << 1;
        QTest::newRow("docked + отвязать") << atStart << "docked"
                                           << "отвязать"
                                           << "undocked" << false << true << true << 1;
        QTest::newRow("framed + отвязать") << framed << "framed"
                                           << "отвязать"
                                           << "undocked" << true << true << true << 1;
        QTest::newRow("undocked + отвязать") << undocked << "undocked"
                                             << "отвязать"
                                             << "docked" << false << false << true << 1;
        QTest::newRow("undocked from framed + отвязать") << undockedFramed << "undocked"
                                                         << "отвязать"
                                                         << "framed" << true << false << true << 1;
        // "окно" while undocked docks again and flips the frame in one step.
        QTest::newRow("undocked + окно") << undocked << "undocked"
                                         << "окно"
                                         << "framed" << true << false << true << 1;
        QTest::newRow("undocked from framed + окно") << undockedFramed << "undocked"
                                                     << "окно"
                                                     << "docked" << false << false << true << 1;
        QTest::newRow("docked + закрепить") << atStart << "docked"
                                            << "закрепить"
                                            << "docked" << false << false << false << 0;
        QTest::newRow("framed + закрепить") << framed << "framed"
                                            << "закрепить"
                                            << "framed" << true << false << false << 0;
        QTest::newRow("undocked + закрепить") << undocked << "undocked"
                                              << "закрепить"
                                              << "undocked" << false << true << false << 0;
    }
    void dockFrameAndUndock()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, from);
        QFETCH(QString, command);
        QFETCH(QString, to);
        QFETCH(bool, framed);
        QFETCH(bool, undocked);
        QFETCH(bool, following);
        QFETCH(int, restarts);

        form().ui.pl->SetItemIndex(0);
        QCOMPARE(starts(fake), 1);
        for (const QString& name : before)
            entry(name)->trigger();
        QCOMPARE(placement(), from);
        QCOMPARE(starts(fake), 1 + before.size()); // every move restarts
        const QRect boundsBefore = player().docking().outerBounds();
        const int startsBefore = starts(fake);

        entry(command)->trigger(); // as chosen in the menu
        QCOMPARE(placement(), to);
        QCOMPARE(form().ui.окно->isChecked(), framed);
        QCOMPARE(form().ui.отвязать->isChecked(), undocked);
        QCOMPARE(form().ui.закрепить->isChecked(), following);
        QCOMPARE(starts(fake) - startsBefore, restarts);
        QVERIFY(player().isVisible());
        QCOMPARE(fileName_, channelOne);
        // One player and one instance, whatever number of restarts.
        QCOMPARE(fake.alive("player"), 1);
        QCOMPARE(fake.alive("instance"), 1);
        if (restarts == 0) {
            QCOMPARE(player().docking().outerBounds(), boundsBefore);
            return;
        }
        // The new start draws into the window as it is now.
        QVERIFY(fake.log()
                    .filter("libvlc_media_player_set_xwindow")
                    .last()
                    .endsWith(" " + QString::number(player().winId())));
        if (to == QLatin1String("docked")) {
            QCOMPARE(player().geometry(), dockedPlayerRect(panelTV()));
        } else if (to == QLatin1String("framed")) {
            PlayerFrame* frame = player().docking().frame();
            QVERIFY(frame && frame->isVisible());
            QCOMPARE(frame->geometry(), dockedPlayerRect(panelTV()));
            QCOMPARE(player().geometry(), PlayerFrame::contentRect(frame->size()));
        } else {
            QCOMPARE(player().window()->windowTitle(), QStringLiteral("Fvlc"));
            QVERIFY(player().window()->isVisible());
            QVERIFY(player().docking().frame() == nullptr);
        }
    }

    void framingTwiceBringsBackTheFramelessWindow()
    {
        form().ui.pl->SetItemIndex(1);
        fake.reset();
        form().окноClick();
        form().окноClick();
        QCOMPARE(placement(), QStringLiteral("docked"));
        QVERIFY(!form().ui.окно->isChecked());
        QCOMPARE(starts(fake), 2);
        QCOMPARE(plBack, 1);
        QCOMPARE(plBack_, 1);
        QCOMPARE(form().windowTitle(), QStringLiteral("Two"));
    }

    void withNothingSelectedNothingStarts()
    {
        QCOMPARE(form().ui.pl->ItemIndex(), -1);
        form().окноClick();
        QCOMPARE(placement(), QStringLiteral("framed"));
        form().отвязатьClick();
        QCOMPARE(placement(), QStringLiteral("undocked"));
        QCOMPARE(starts(fake), 0);
        // Never played, so never shown, framed or not.
        QVERIFY(!player().isVisible());
        QVERIFY(!player().window()->isVisible());
        form().отвязатьClick();
        QCOMPARE(placement(), QStringLiteral("framed"));
        QVERIFY(!player().docking().frame()->isVisible());
        // The first start shows the frame with the window.
        form().ui.pl->SetItemIndex(0);
        QVERIFY(player().docking().frame()->isVisible());
    }

    // The video area grows (the main window is made larger): the player
    // follows only with "закрепить" ticked, without a margin.
    void followingTheVideoArea_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<bool>("follows");
        QTest::newRow("docked") << QStringList() << true;
        QTest::newRow("framed") << QStringList{"окно"} << true;
        QTest::newRow("undocked") << QStringList{"отвязать"} << true;
        QTest::newRow("закрепить unchecked") << QStringList{"закрепить"} << false;
        QTest::newRow("framed, закрепить unchecked") << QStringList{"окно", "закрепить"} << false;
        QTest::newRow("undocked, закрепить unchecked") << QStringList{"отвязать", "закрепить"} << false;
    }
    void followingTheVideoArea()
    {
        QFETCH(QStringList, before);
        QFETCH(bool, follows);
        form().ui.pl->SetItemIndex(0);
        for (const QString& name : before)
            entry(name)->trigger();
        const QRect bounds = player().docking().outerBounds();
        const QSize area = form().ui.PanelTV->size();
        form().resize(form().width() + 120, form().height() + 80);
        QTRY_COMPARE(form().ui.PanelTV->size(), area + QSize(120, 80));
        if (!follows) {
            QCOMPARE(player().docking().outerBounds(), bounds);
            return;
        }
        const QSize grown = area + QSize(120, 80);
        if (QWidget* own = player().docking().undockedWindow()) {
            // The screen's top-left corner: the frame's on a desktop, the
            // window's own where the platform draws the frame outside it.
            QCOMPARE(own->size(), grown);
            QCOMPARE(player().size(), grown);
            QVERIFY2(own->frameGeometry().topLeft() == QPoint(0, 0) ||
                         own->geometry().topLeft() == QPoint(0, 0),
                     qPrintable(QStringLiteral("undocked window at %1,%2").arg(own->x()).arg(own->y())));
            return;
        }
        // Docked, the client area's top-left corner.
        QCOMPARE(player().docking().outerBounds(), QRect(QPoint(0, 0), grown));
        if (PlayerFrame* frame = player().docking().frame())
            QCOMPARE(player().geometry(), PlayerFrame::contentRect(frame->size()));
    }

    void beforeTheInitialisationNothingFollows()
    {
        // A program of its own, never activated: init has not run.
        ProgramFixture fresh(server->url());
        const QRect bounds = fresh.fvlc.geometry();
        fresh.form.resize(700, 500);
        fresh.form.PanelTVResize();
        QVERIFY(!fresh.form.initialised());
        QCOMPARE(fresh.fvlc.geometry(), bounds);
        QVERIFY(fresh.fvlc.isWindow());
    }

    // The frame inside the main window: dragged by its caption it moves, by
    // a corner it resizes, both only within the main window; its close box
    // closes the player window, which stops playing and unloads the library.
    void theFrameMovesResizesAndCloses()
    {
        form().ui.pl->SetItemIndex(0);
        form().окноClick();
        PlayerFrame* frame = player().docking().frame();
        QVERIFY(frame && frame->isVisible());
        QWidget* client = form().clientArea();
        const QRect start = frame->geometry();

        auto drag = [&](QPoint from, QPoint by) {
            const QPoint global = frame->mapToGlobal(from);
            QTest::mousePress(frame, Qt::LeftButton, {}, from);
            QTest::mouseMove(frame, frame->mapFromGlobal(global + by / 2));
            QTest::mouseMove(frame, frame->mapFromGlobal(global + by));
            QTest::mouseRelease(frame, Qt::LeftButton, {}, frame->mapFromGlobal(global + by));
        };
        const QPoint caption(60, PlayerFrame::borderWidth + PlayerFrame::captionHeight / 2);
        drag(caption, {50, 30});
        QCOMPARE(frame->geometry(), start.translated(50, 30));
        QCOMPARE(player().geometry(), PlayerFrame::contentRect(frame->size()));
        drag(caption, {1000, 1000});
        QCOMPARE(frame->geometry().bottomRight(), client->rect().bottomRight());
        QCOMPARE(frame->size(), start.size());

        const QPoint corner(frame->width() - 1, frame->height() - 1);
        drag(corner, {-100, -150});
        QCOMPARE(frame->size(), start.size() - QSize(100, 150));
        QCOMPARE(player().size(), PlayerFrame::contentRect(frame->size()).size());
        QVERIFY(client->rect().contains(frame->geometry()));
        QCOMPARE(starts(fake), 2); // moving and resizing do not restart

        QTest::mouseClick(frame, Qt::LeftButton, {}, PlayerFrame::closeBoxRect(frame->size()).center());
        QVERIFY(!player().isVisible());
        QVERIFY(!frame->isVisible());
        QVERIFY(!VLCLibraryReady());
    }

    // The undocked window is the player's: the Alt key pressed in it works
    // the main window's menu bar, and closing it closes the player.
    void theUndockedWindowTakesTheAltKeyAndCloses()
    {
        form().ui.pl->SetItemIndex(0);
        form().отвязатьClick();
        QWidget* own = player().docking().undockedWindow();
        QVERIFY(own && own->isVisible());
        own->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(own));
        QTest::keyPress(own, Qt::Key_Alt);
        QVERIFY(form().menuBar()->isVisible());
        QTest::keyPress(own, Qt::Key_Alt);
        QVERIFY(form().menuBar()->isHidden());

        own->close();
        QVERIFY(!own->isVisible());
        QVERIFY(!player().isVisible());
        QVERIFY(!VLCLibraryReady());
        // Docked again, it is where a start would show it.
        form().отвязатьClick();
        QCOMPARE(placement(), QStringLiteral("docked"));
        QVERIFY(!own->isVisible());
    }

    // The popup menu's "развернуть" and "на весь экран", and a double-click on
    // the picture, from each state of the main window. Full screen is no
    // border and the full-screen state, which counts as maximised; the player
    // stays docked and playing throughout.
    void maximiseAndFullScreen_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<bool>("border");
        QTest::newRow("развернуть") << "normal"
                                    << "развернуть" << true << true;
        QTest::newRow("развернуть while maximised") << "maximised"
                                                    << "развернуть" << false << true;
        QTest::newRow("развернуть while minimised") << "minimised"
                                                    << "развернуть" << true << true;
        QTest::newRow("double-click") << "normal"
                                      << "double-click" << true << true;
        QTest::newRow("double-click while maximised") << "maximised"
                                                      << "double-click" << false << true;
        QTest::newRow("на весь экран") << "normal"
                                       << "на весь экран" << true << false;
        QTest::newRow("на весь экран in full screen") << "full screen"
                                                      << "на весь экран" << false << true;
        // Maximised by "развернуть": restored with a border, not full screen.
        QTest::newRow("на весь экран while maximised") << "maximised"
                                                       << "на весь экран" << false << true;
        // In full screen, "развернуть" restores and leaves no border...
        QTest::newRow("развернуть in full screen") << "full screen"
                                                   << "развернуть" << false << false;
        QTest::newRow("double-click in full screen") << "full screen"
                                                     << "double-click" << false << false;
        // ...and "на весь экран" then enters full screen again.
        QTest::newRow("на весь экран after leaving it by развернуть") << "normal, no border"
                                                                      << "на весь экран" << true << false;
        QTest::newRow("на весь экран while minimised") << "minimised"
                                                       << "на весь экран" << true << false;
    }
    void maximiseAndFullScreen()
    {
        QFETCH(QString, from);
        QFETCH(QString, command);
        QFETCH(bool, maximised);
        QFETCH(bool, border);
        form().ui.pl->SetItemIndex(0);
        TFvlc& p = player();
        if (from == QLatin1String("maximised")) {
            p.MenuItem3Click();
        } else if (from == QLatin1String("minimised")) {
            form().showMinimized();
        } else if (from == QLatin1String("full screen")) {
            p.fullscreenClick();
        } else if (from == QLatin1String("normal, no border")) {
            p.fullscreenClick();
            p.MenuItem3Click();
            QVERIFY(!isMaximised(form()));
            QCOMPARE(borderStyle(form()), BorderStyle::None);
        }
        fake.reset();
        const int items = form().ui.pl->Count();
        const WId window = p.winId();

        if (command == QStringLiteral("развернуть"))
            p.MenuItem3->trigger();
        else if (command == QStringLiteral("на весь экран"))
            p.fullscreen->trigger();
        else
            QTest::mouseDClick(p.Panel1, Qt::LeftButton);

        QCOMPARE(isMaximised(form()), maximised);
        QCOMPARE(borderStyle(form()) == BorderStyle::Sizeable, border);
        // Full screen is the window manager's own state, so that it covers panels.
        QCOMPARE(form().windowState().testFlag(Qt::WindowFullScreen), maximised && !border);
        QVERIFY(form().isVisible());
        QVERIFY(!form().isMinimized());
        // Still docked, in the same native window, not restarted; the list
        // is neither emptied nor doubled.
        QCOMPARE(placement(), QStringLiteral("docked"));
        QVERIFY(p.isVisible());
        QCOMPARE(p.winId(), window);
        QCOMPARE(starts(fake), 0);
        QCOMPARE(form().ui.pl->Count(), items);
        QCOMPARE(form().ui.pl->ItemIndex(), 0);
        // Following the video area, the player covers it as it is now.
        QTRY_COMPARE(p.geometry(), QRect(QPoint(0, 0), form().ui.PanelTV->size()));
    }

    void exitFromThePopupClosesTheMainWindow()
    {
        form().ui.pl->SetItemIndex(0);
        player().MenuItem1->trigger();
        QVERIFY(!form().isVisible());
    }

    void thePopupMenu()
    {
        QStringList texts;
        for (QAction* a : player().PopupMenu1->actions())
            texts << a->text();
        QCOMPARE(texts, QStringList({"развернуть", "на весь экран", "выход"}));
    }
};

QTEST_MAIN(TestDocking)
#include "tst_docking.moc"
