// The main window: its layout, the hidden menu bar and the Alt key, the
// status line, touch-style scrolling, and the one-time initialisation.

#include "channels/TPLListBox.h"
#include "common/PanelCounters.h"
#include "support/AnswerServer.h"
#include "support/DialogRecorder.h"
#include "support/ProgramFixture.h"

#include <QAction>
#include <QCursor>
#include <QInputDialog>
#include <QScopeGuard>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollBar>
#include <QScroller>
#include <QtTest>

namespace {

// The five top-level menus, in the order menuEntries reads their captions;
// altKeyShowsAndHidesTheMenuBar expects exactly this many to turn visible on Alt.
QList<QMenu*> topMenus(TForm1& form)
{
    return {form.ui.файл, form.ui.окна, form.ui.скины, form.ui.плейлист_сенс, form.ui.language};
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void designedLayout()
    {
        ProgramFixture program(QStringLiteral("http://127.0.0.1:9/index.php"));
        TForm1& form = program.form;
        QCOMPARE(form.ui.status1->text(), QStringLiteral("статус1"));
        form.show();
        // The client area is 578 x 445: the video panel and the list share the width (378 + 200 =
        // 578), and the video and control panels share the height (375 + 70 = 445).
        QCOMPARE(form.clientArea()->size(), QSize(578, 445));
        // The list slides open as the window is created.
        QTRY_COMPARE(form.plWidth(), TForm1::plOpenWidth);
        QCOMPARE(form.ui.PanelTV->geometry(), QRect(0, 0, 378, 375));
        QCOMPARE(form.ui.pl->geometry(), QRect(378, 0, 200, 375));
        QCOMPARE(form.ui.PanelControl->geometry(), QRect(0, 375, 578, 70));
        // The status bar's geometry is inside PanelControl: it starts at y 48 and is 22 tall, so
        // it ends at the panel's bottom edge (48 + 22 = 70).
        QCOMPARE(form.ui.StatusBar1->geometry(), QRect(0, 48, 578, 22));
        QCOMPARE(form.ui.TrackBar1->geometry(), QRect(48, 20, 100, 20));
        QVERIFY(!form.ui.ProgressBar1->isVisible());
        QVERIFY(!form.ui.Button2->isVisible());
        QCOMPARE(form.windowTitle(), QStringLiteral("Quorvane"));
        // The timer already runs after construction and show; theListAndThePanelSlideTickByTick
        // drives its handler by hand instead.
        QVERIFY(form.ui.Timer1->isActive());
    }

    void menuEntries()
    {
        ProgramFixture program(QStringLiteral("http://127.0.0.1:9/index.php"));
        TForm1& form = program.form;
        QStringList captions;
        for (QMenu* menu : topMenus(form)) {
            QVERIFY(!menu->menuAction()->isVisible());
            // Each caption reads title/text, with "+" added for a checked entry and "~" for a
            // disabled one; "окна/закрепить+" is checked and "окна/на весь экран~" is disabled.
            for (QAction* a : menu->actions())
                captions << menu->title() + "/" + a->text() + (a->isChecked() ? "+" : "") +
                                (a->isEnabled() ? "" : "~");
        }
        QCOMPARE(captions,
                 QStringList({"Файл/обновить плейлист", "Файл/работать через прокси", "Файл/выход",
                              "окна/окно", "окна/отвязать", "окна/закрепить+", "окна/на рабочий стол~",
                              "окна/поверх всех окон~", "окна/на весь экран~", "скины/dark", "скины/Hud",
                              "скины/metro", "сенсор/плейлист", "language/en"}));
        // Although the menus hold their entries, neither the menu bar nor any menu action is shown
        // until Alt is pressed.
        QVERIFY(form.menuBar()->isHidden());
    }

    void altKeyShowsAndHidesTheMenuBar()
    {
        ProgramFixture program(QStringLiteral("http://127.0.0.1:9/index.php"));
        TForm1& form = program.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Counts how many of the five top menus currently have a visible menu action.
        auto visibleMenus = [&] {
            int n = 0;
            for (QMenu* menu : topMenus(form))
                n += menu->menuAction()->isVisible();
            return n;
        };
        // Keys go to whatever has the focus; the window hears them all.
        form.ui.pl->setFocus();
        QTest::keyClick(form.ui.pl, Qt::Key_A);
        QTest::keyClick(form.ui.pl, Qt::Key_Down);
        // Ordinary keys reach the focused list and leave the menus hidden.
        QCOMPARE(visibleMenus(), 0);
        // Only key presses are sent, never releases: each Alt press on its own flips the menus and
        // the bar, first to shown and then back to hidden.
        QTest::keyPress(form.ui.pl, Qt::Key_Alt);
        QCOMPARE(visibleMenus(), 5);
        QVERIFY(form.menuBar()->isVisible());
        QTest::keyPress(form.ui.pl, Qt::Key_Alt);
        QCOMPARE(visibleMenus(), 0);
        QVERIFY(form.menuBar()->isHidden());
    }

    void statusLine_data()
    {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<bool>("barShown");
        // Any maximum above zero shows the progress bar with that maximum; zero or a negative
        // value hides it.
        QTest::newRow("one shows the bar") << 1 << true;
        QTest::newRow("many") << 40 << true;
        QTest::newRow("zero hides it") << 0 << false;
        QTest::newRow("negative hides it") << -3 << false;
    }
    void statusLine()
    {
        QFETCH(int, maximum);
        QFETCH(bool, barShown);
        ProgramFixture program(QStringLiteral("http://127.0.0.1:9/index.php"));
        TForm1& form = program.form;
        form.show();
        // A first call with maximum 5 shows the bar, so the zero and negative rows check that a
        // bar already in view is hidden again.
        status("Парсинг", "...", 5);
        status("Парсинг", "завершен", maximum);
        QCOMPARE(form.ui.ProgressBar1->isVisible(), barShown);
        if (barShown)
            QCOMPARE(form.ui.ProgressBar1->maximum(), maximum);
        QCOMPARE(form.ui.status1->text(), QStringLiteral("Парсинг"));
        QCOMPARE(form.ui.status2->text(), QStringLiteral("завершен"));
        // Empty texts clear both status labels.
        status("", "", 0);
        QVERIFY(form.ui.status1->text().isEmpty() && form.ui.status2->text().isEmpty());
    }

    void theListAndThePanelSlideTickByTick()
    {
        ProgramFixture program(QStringLiteral("http://127.0.0.1:9/index.php"));
        program.stopAutoHide();
        TForm1& form = program.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_COMPARE(form.plWidth(), TForm1::plOpenWidth);
        const QRect outer = form.frameGeometry();
        const QRect videoOpen = form.ui.PanelTV->geometry();

        // Away from both: ten ticks count, the eleventh starts the slide.
        QCursor::setPos(outer.left() + 20, outer.top() + 60);
        // Waits until the pointer reads back at the requested place before ticking, so every tick
        // sees it away from the list and the panel.
        QTRY_COMPARE(QCursor::pos(), QPoint(outer.left() + 20, outer.top() + 60));
        // Ten ticks away from both edges only count, and nothing moves yet.
        for (int tick = 0; tick < 10; ++tick)
            form.Timer1Timer();
        QCOMPARE(form.plWidth(), TForm1::plOpenWidth);
        QCOMPARE(form.controlHeight(), TForm1::controlOpenHeight);
        form.Timer1Timer();
        // QTRY is used because the slide is animated over time rather than completed inside the
        // tick.
        QTRY_COMPARE(form.plWidth(), TForm1::plClosedWidth);
        QTRY_COMPARE(form.controlHeight(), TForm1::controlClosedHeight);
        // The video area takes the room, and the status line stays in view.
        QCOMPARE(form.ui.PanelTV->size(), videoOpen.size() + QSize(199, 50));
        // Both points are taken in window coordinates: the status bar's bottom edge must meet the
        // point 20 pixels down the shrunken panel.
        QCOMPARE(form.ui.StatusBar1->mapTo(&form, QPoint(0, 22)).y(),
                 form.ui.PanelControl->mapTo(&form, QPoint(0, 20)).y());
        // The first status label's visible region is as tall as the label, so none of it is
        // clipped.
        QVERIFY(form.ui.status1->visibleRegion().boundingRect().height() == form.ui.status1->height());

        // The pointer at the right edge brings the list back, at the bottom the panel.
        QCursor::setPos(outer.left() + outer.width() - 10, outer.top() + outer.height() / 2);
        // A single tick with the pointer at an edge is enough to start that edge's slide back.
        form.Timer1Timer();
        QTRY_COMPARE(form.plWidth(), TForm1::plOpenWidth);
        QCursor::setPos(outer.left() + 100, outer.top() + outer.height() - 5);
        form.Timer1Timer();
        QTRY_COMPARE(form.controlHeight(), TForm1::controlOpenHeight);

        // A button held down in the list holds it open however long the
        // pointer is away; after the release it slides away on the eleventh tick.
        // Through the window, as the window system delivers them.
        const QPoint inList = form.ui.pl->viewport()->mapTo(&form, form.ui.pl->viewport()->rect().center());
        // The press goes through the window handle, so Qt dispatches it to the widget under the
        // point; while it is held, pl_desctop_ reads -1.
        QTest::mousePress(form.windowHandle(), Qt::RightButton, {}, inList);
        QCOMPARE(pl_desctop_, -1);
        QCursor::setPos(outer.left() + 20, outer.top() + 60);
        // Thirty ticks with the pointer away still leave the list open while the button is down.
        for (int tick = 0; tick < 30; ++tick)
            form.Timer1Timer();
        QCOMPARE(form.plWidth(), TForm1::plOpenWidth);
        QTest::mouseRelease(form.windowHandle(), Qt::RightButton, {},
                            form.mapFromGlobal(QPoint(outer.left() + 20, outer.top() + 60)));
        QCOMPARE(pl_desctop_, 0);
        // The count starts again after the release: ten more ticks keep the list open, and the
        // eleventh closes it.
        for (int tick = 0; tick < 10; ++tick)
            form.Timer1Timer();
        QCOMPARE(form.plWidth(), TForm1::plOpenWidth);
        form.Timer1Timer();
        QTRY_COMPARE(form.plWidth(), TForm1::plClosedWidth);
    }

    // A press holds the list only where it reaches the list itself, away
    // from the channel numbers.
    void whatHoldsTheList_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("holds");
        QTest::newRow("a row's name") << "name" << true;
        QTest::newRow("a row's channel number") << "number" << false;
        QTest::newRow("another window over the list") << "cover" << false;
    }
    void whatHoldsTheList()
    {
        QFETCH(QString, where);
        QFETCH(bool, holds);
        ProgramFixture program(QStringLiteral("http://127.0.0.1:9/index.php"));
        program.stopAutoHide();
        TForm1& form = program.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_COMPARE(form.plWidth(), TForm1::plOpenWidth);
        // Fills the list from the sample records so that row 0 exists.
        form.Button2Click(); // items for the sample channels
        TPLListBox* list = form.ui.pl;
        QVERIFY(list->Count() > 0);
        // Starts from 0, so the press alone decides whether the value becomes -1.
        pl_desctop_ = 0;

        const QRect row = list->visualRect(list->model()->index(0, 0));
        const QPoint global =
            list->viewport()->mapToGlobal(QPoint(row.left() + (where == "number" ? 15 : 100), row.center().y()));
        QWidget cover;
        QWindow* target = form.windowHandle();
        // A separate top-level widget is placed over the point and receives the press, so the list
        // under it is not held.
        if (where == "cover") {
            cover.setGeometry(QRect(global - QPoint(20, 20), QSize(40, 40)));
            cover.show();
            QVERIFY(QTest::qWaitForWindowExposed(&cover));
            target = cover.windowHandle();
        }
        const QPoint local = target->mapFromGlobal(global);
        QTest::mousePress(target, Qt::LeftButton, {}, local);
        QCOMPARE(pl_desctop_, holds ? -1 : 0);
        QTest::mouseRelease(target, Qt::LeftButton, {}, local);
        // The release always puts pl_desctop_ back to 0, whatever the press did.
        QCOMPARE(pl_desctop_, 0);
    }

    void touchScrollingFollowsItsEntry()
    {
        ProgramFixture program(QStringLiteral("http://127.0.0.1:9/index.php"));
        TForm1& form = program.form;
        // The normal scroll bar width is read before touch scrolling turns on, for the comparison
        // below.
        const int normalWidth = form.ui.pl->verticalScrollBar()->sizeHint().width();
        form.сенсорClick();
        QVERIFY(form.ui.сенсор->isChecked());
        QVERIFY(form.ui.pl->MouseTracking());
        QVERIFY(QScroller::hasScroller(form.ui.pl->viewport()));
        // Either the current width or the width limit must be below the normal width.
        QVERIFY(form.ui.pl->verticalScrollBar()->width() < normalWidth ||
                form.ui.pl->verticalScrollBar()->maximumWidth() < normalWidth);
        // Chosen from the menu, the entry flips once (not twice).
        form.ui.сенсор->trigger();
        QVERIFY(!form.ui.сенсор->isChecked());
        QVERIFY(!form.ui.pl->MouseTracking());
        QVERIFY(!form.ui.pl->UseSmallScrollBars());
    }

    void initRunsOnceAndLoadsTheList()
    {
        AnswerServer server;
        // One channel record, nested in two arrays under "result".
        server.answer(
            R"({"result":[[{"no":1,"id":1,"icon":"","name":"One","host":"h","port":1,"pincode":""}]]})");
        ProgramFixture program(server.url());
        TForm1& form = program.form;
        // Another activation while the first one's request is under way.
        int activations = 0;
        // During the first request a second FormActivate runs, to show that an activation while
        // init is still under way sends no second request.
        server.onRequest = [&] {
            if (++activations == 1)
                form.FormActivate();
        };
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form)); // the first activation runs init
        QTRY_COMPARE(server.requests.size(), 1);
        QVERIFY(form.initialised());
        // After init, touch-style scrolling is on and the one record has become one list item.
        QVERIFY(form.ui.сенсор->isChecked());
        QCOMPARE(form.ui.pl->Count(), 1);
        // Calling init and FormActivate again after init has finished also leaves the request
        // count at 1.
        form.init();
        form.FormActivate();
        QCoreApplication::processEvents();
        QCOMPARE(server.requests.size(), 1);
        QVERIFY(form.ui.сенсор->isChecked());
    }

    void serviceDownAtStartUp()
    {
        // The server is created for its address and then destroyed, so the address points at a
        // port where nothing listens.
        auto server = std::make_unique<AnswerServer>();
        const QString url = server->url();
        server.reset();
        ProgramFixture program(url);
        DialogRecorder& dialogs = program.dialogs;
        program.form.show();
        QVERIFY(QTest::qWaitForWindowActive(&program.form));
        // Exactly one error is recorded, and it names the address, while the list stays empty and
        // the retry timer keeps running.
        QTRY_COMPARE(dialogs.errors.size(), 1);
        QVERIFY2(dialogs.errors.first().contains(url), qPrintable(dialogs.errors.first()));
        QCOMPARE(program.form.ui.pl->Count(), 0);
        QCOMPARE(program.form.ui.status1->text(), QStringLiteral("Список каналов не получен:"));
        QVERIFY(program.form.exchange().retryTimer().isActive());
    }

    // The relay box is wide enough for the window manager to show its whole
    // title in a bold face a size larger, beside the frame's buttons.
    void theRelayBoxShowsItsWholeTitle()
    {
        ProgramFixture program(QStringLiteral("http://127.0.0.1:9/index.php"));
        TForm1& form = program.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Removing the recorder lets real dialogs appear; the scope guard puts the recorder back
        // even when a check below returns early.
        dialogs::setBackend(nullptr);
        const auto recorderBack = qScopeGuard([&] { dialogs::setBackend(&program.dialogs); });
        QString title;
        int width = 0;
        QFont font;
        // The trigger blocks inside the modal dialog's event loop, so a timer polling every 20 ms
        // is what reads and closes the dialog.
        QTimer answerer;
        QObject::connect(&answerer, &QTimer::timeout, [&] {
            // The reload that follows finds no service; its message goes too.
            if (auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                message->accept();
            auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!box)
                return;
            title = box->windowTitle();
            width = box->width();
            font = box->font();
            box->reject();
        });
        answerer.start(20);
        // Returns only after the answerer has rejected the input dialog and accepted any message
        // box that follows.
        form.ui.прокси->trigger();
        QCOMPARE(title, QStringLiteral("Пожалуйста укажите"));
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * 1.25);
        // The title needs its width in a bold face 1.25 times the point size, plus 100 pixels kept
        // for the frame's buttons.
        const int needed = QFontMetrics(font).horizontalAdvance(title) + 100;
        QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 px wide, %2 needed").arg(width).arg(needed)));
    }

    void altWorksAfterTheServiceDownMessage()
    {
        auto server = std::make_unique<AnswerServer>();
        const QString url = server->url();
        server.reset();
        ProgramFixture program(url);
        TForm1& form = program.form;
        // Real message boxes, each answered as a person does: keys typed into
        // it while it shows, Alt among them, then OK.
        dialogs::setBackend(nullptr);
        QStringList shown;
        QTimer answerer;
        QObject::connect(&answerer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            shown << box->text();
            // An ordinary key and Alt are typed into the box while it is shown, before OK is
            // chosen.
            QTest::keyClick(box, Qt::Key_A);
            QTest::keyClick(box, Qt::Key_Alt);
            box->accept();
        });
        answerer.start(50);
        form.show();
        // The wait is over once a shown message mentions a refused connection and no modal box is
        // left.
        QTRY_VERIFY(shown.join('|').contains("refused", Qt::CaseInsensitive));
        QTRY_VERIFY(!QApplication::activeModalWidget());

        // The window that had the keyboard before the box has it again, and
        // Alt, typed to the window as the system would, shows the menu bar.
        QTRY_COMPARE(QApplication::activeWindow(), &form);
        // Alt is sent to the window handle, as the window system would deliver it, rather than to
        // a widget.
        QTest::keyClick(form.windowHandle(), Qt::Key_Alt);
        QVERIFY(form.menuBar()->isVisible());
        QVERIFY(form.ui.файл->menuAction()->isVisible());
    }
};

// Builds the application and runs every private slot in order, with each _data slot supplying rows
// to the test of the same name.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
