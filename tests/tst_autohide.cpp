// The sliding list and control panel: the zone rules over plain values, the
// counters over a run of ticks, and the real window driven tick by tick.

#include "app/SlideRules.h"

#include <QtTest>

namespace {

// The main window's outer rectangle: left 100, top 50, 578 x 445.
const QRect window(100, 50, 578, 445);
// Right and bottom are exclusive: 100 + 578 = 678 and 50 + 445 = 495, so right - 1 is the last
// column inside; middle is 50 + 222 = 272, far from the top and bottom bands the rows probe.
const int right = window.left() + window.width();  // 678
const int bottom = window.top() + window.height(); // 495
const int middle = window.top() + window.height() / 2;

// One list tick with the widths these rows assume: under 75 px inside the right edge opens, under
// 200 px resets the count, and 30 px at top or bottom only freeze it, as the rows at 74/75,
// 199/200 and 30/31 show.
SlideStep list(QPoint p, Slide s, int counter, QRect w = window)
{
    return listTick(p, w, s, counter, 75, 30, 200);
}

// One panel tick with the list's hold flag; the rows show it opening within 49 px of the bottom,
// resetting the count within 69 px and freezing it at exactly 70.
SlideStep panel(QPoint p, Slide s, int counter, bool held = false)
{
    return panelTick(p, window, s, counter, held, 50, 70);
}

} // namespace

class TestAutoHide : public QObject {
    Q_OBJECT
private slots:
    // Only the exact ends 1 and 200 count as Closed or Open; anything between, even 0.01 away from
    // an end, is Moving.
    void slideStateCountsOnlyExactEnds_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("state");
        QTest::newRow("closed") << 1.0 << int(Slide::Closed);
        QTest::newRow("open") << 200.0 << int(Slide::Open);
        QTest::newRow("just short of open") << 199.99 << int(Slide::Moving);
        QTest::newRow("just past closed") << 1.01 << int(Slide::Moving);
    }
    void slideStateCountsOnlyExactEnds()
    {
        QFETCH(double, value);
        QFETCH(int, state);
        QCOMPARE(int(slideState(value, 1, 200)), state);
    }

    void listZones_data()
    {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("counter");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("after");
        // In these rows each away tick adds one to the counter, a tick over the list resets it to
        // 0, a neutral tick keeps it, and -1 marks a held list that neither counts nor resets.
        const int closed = int(Slide::Closed), open = int(Slide::Open), moving = int(Slide::Moving);
        // Inside the right edge, outside the top and bottom margins.
        QTest::newRow("1 px inside opens, counter reset")
            << QPoint(right - 1, middle) << closed << 4 << window << true << false << 0;
        QTest::newRow("74 px inside opens")
            << QPoint(right - 74, middle) << closed << 0 << window << true << false << 0;
        QTest::newRow("75 px inside does not open")
            << QPoint(right - 75, middle) << closed << 0 << window << false << false << 0;
        QTest::newRow("on the right edge itself")
            << QPoint(right, middle) << closed << 0 << window << false << false << 0;
        QTest::newRow("75 px keeps open")
            << QPoint(right - 75, middle) << open << 6 << window << false << false << 0;
        QTest::newRow("199 px keeps open")
            << QPoint(right - 199, middle) << open << 6 << window << false << false << 0;
        // Exactly 200 px in is neither over the list nor away, so the count stays at 6; at 201 px
        // it goes up by one.
        QTest::newRow("200 px freezes the counter")
            << QPoint(right - 200, middle) << open << 6 << window << false << false << 6;
        QTest::newRow("201 px counts as away")
            << QPoint(right - 201, middle) << open << 6 << window << false << false << 7;
        // The top band ends at window.top() + 30 = 80, and the title-bar point at 60 lies inside
        // it too.
        QTest::newRow("top margin freezes")
            << QPoint(right - 50, window.top() + 30) << open << 6 << window << false << false << 6;
        QTest::newRow("title bar freezes")
            << QPoint(right - 50, window.top() + 10) << open << 6 << window << false << false << 6;
        QTest::newRow("just below the top margin resets")
            << QPoint(right - 50, window.top() + 31) << open << 6 << window << false << false << 0;
        QTest::newRow("bottom margin freezes")
            << QPoint(right - 50, bottom - 30) << open << 6 << window << false << false << 6;
        // The opening strip stops at the top band: at y 70 a pointer 1 px inside still leaves the
        // list closed.
        QTest::newRow("strip within the top margin does not open")
            << QPoint(right - 1, window.top() + 20) << closed << 0 << window << false << false << 0;
        QTest::newRow("right of the window is away")
            << QPoint(right + 5, middle) << open << 6 << window << false << false << 7;
        QTest::newRow("above the window is away")
            << QPoint(right - 50, window.top() - 1) << open << 6 << window << false << false << 7;
        QTest::newRow("below the window is away")
            << QPoint(right - 50, bottom + 1) << open << 6 << window << false << false << 7;
        // Counter 10 plus this away tick reaches the limit: the step asks to close and reports
        // counter 1.
        QTest::newRow("eleventh away tick closes")
            << QPoint(0, 0) << open << 10 << window << false << true << 1;
        QTest::newRow("held: no count, no close")
            << QPoint(0, 0) << open << -1 << window << false << false << -1;
        QTest::newRow("held: no reset over the list")
            << QPoint(right - 50, middle) << open << -1 << window << false << false << -1;
        QTest::newRow("held: a closed list still opens")
            << QPoint(right - 1, middle) << closed << -1 << window << true << false << -1;
        // While Moving, away ticks leave the count alone, but a pointer over the strip still
        // resets it to 0 without asking to open.
        QTest::newRow("on its way: not counted")
            << QPoint(0, 0) << moving << 4 << window << false << false << 4;
        QTest::newRow("on its way: not opened")
            << QPoint(right - 1, middle) << moving << 4 << window << false << false << 0;
        // In a 1024 x 768 window the strip sits at x 1023; the old point (677, 272) is now 347 px
        // from the right edge, beyond 200, so it counts as away.
        QTest::newRow("maximised: the strip follows")
            << QPoint(1023, 400) << closed << 0 << QRect(0, 0, 1024, 768) << true << false << 0;
        QTest::newRow("maximised: the old strip is away")
            << QPoint(right - 1, middle) << open << 2 << QRect(0, 0, 1024, 768) << false << false << 3;
    }
    void listZones()
    {
        QFETCH(QPoint, pointer);
        QFETCH(int, state);
        QFETCH(int, counter);
        QFETCH(QRect, rect);
        QFETCH(bool, opens);
        QFETCH(bool, closes);
        QFETCH(int, after);
        const SlideStep step = list(pointer, Slide(state), counter, rect);
        QCOMPARE(step.open, opens);
        QCOMPARE(step.close, closes);
        QCOMPARE(step.counter, after);
    }

    void panelZones_data()
    {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("counter");
        QTest::addColumn<bool>("listHeld");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("after");
        const int closed = int(Slide::Closed), open = int(Slide::Open);
        // x 300 keeps the pointer within the window's width, so only its distance from the bottom
        // edge at 495 decides.
        const int x = window.left() + 200;
        QTest::newRow("1 px above the bottom opens")
            << QPoint(x, bottom - 1) << closed << 3 << false << true << false << 0;
        QTest::newRow("49 px opens") << QPoint(x, bottom - 49) << closed << 0 << false << true << false << 0;
        QTest::newRow("50 px does not open")
            << QPoint(x, bottom - 50) << closed << 0 << false << false << false << 0;
        // A held list stops the panel from opening even with the pointer in its strip.
        QTest::newRow("a held list keeps it closed")
            << QPoint(x, bottom - 1) << closed << 0 << true << false << false << 0;
        QTest::newRow("69 px keeps open")
            << QPoint(x, bottom - 69) << open << 5 << false << false << false << 0;
        QTest::newRow("70 px freezes the counter")
            << QPoint(x, bottom - 70) << open << 5 << false << false << false << 5;
        QTest::newRow("71 px counts as away")
            << QPoint(x, bottom - 71) << open << 5 << false << false << false << 6;
        QTest::newRow("left of the window is away")
            << QPoint(window.left() - 1, bottom - 10) << open << 5 << false << false << false << 6;
        // y 60 is far above the 70 px band; from counter 10 this away tick closes and reports 1,
        // and the next row shows that a held list does not prevent it.
        QTest::newRow("eleventh away tick closes")
            << QPoint(x, window.top() + 10) << open << 10 << false << false << true << 1;
        QTest::newRow("a held list does not stop its closing")
            << QPoint(x, window.top() + 10) << open << 10 << true << false << true << 1;
    }
    void panelZones()
    {
        QFETCH(QPoint, pointer);
        QFETCH(int, state);
        QFETCH(int, counter);
        QFETCH(bool, listHeld);
        QFETCH(bool, opens);
        QFETCH(bool, closes);
        QFETCH(int, after);
        const SlideStep step = panel(pointer, Slide(state), counter, listHeld);
        QCOMPARE(step.open, opens);
        QCOMPARE(step.close, closes);
        QCOMPARE(step.counter, after);
    }

    // Drives listTick as the window's timer would, feeding each step's counter into the next call,
    // to show that eleven away ticks from 0 are needed to close.
    void anOpenListClosesOnTheEleventhAwayTick()
    {
        const QPoint away(0, 0), over(right - 100, middle), neutral(right - 200, middle);
        int counter = 0;
        int closedOn = 0;
        // The loop stops at the first close, so closedOn holds that tick and counter keeps what
        // the closing step reported.
        for (int tick = 1; tick <= 11 && !closedOn; ++tick) {
            const SlideStep step = list(away, Slide::Open, counter);
            counter = step.counter;
            if (step.close)
                closedOn = tick;
        }
        QCOMPARE(closedOn, 11);
        QCOMPARE(counter, 1);

        // A tick over the list starts the count again; one in neither zone keeps it.
        counter = 7;
        // neutral is 200 px in, the distance that freezes; over is 100 px in, which resets.
        counter = list(neutral, Slide::Open, counter).counter;
        QCOMPARE(counter, 7);
        counter = list(over, Slide::Open, counter).counter;
        QCOMPARE(counter, 0);
        // After the reset, ten away ticks bring the count to 10 without closing; the eleventh
        // closes.
        for (int tick = 1; tick <= 10; ++tick) {
            const SlideStep step = list(away, Slide::Open, counter);
            QVERIFY(!step.close);
            counter = step.counter;
        }
        QVERIFY(list(away, Slide::Open, counter).close);
    }
};

// The rules are pure functions over points and rectangles, so no application object is built.
QTEST_APPLESS_MAIN(TestAutoHide)
#include "tst_autohide.moc"
