// The keys and the wheel that drive the program like a television, in every
// window state (the list, the volume slider or nothing focused in the main
// window, the undocked player, full screen), against a loopback service and
// the fake media library; the typed number over the picture, the PIN asked
// for an adult channel reached by keys, keys typed into the PIN dialog, the
// first screen's hint and the tooltips.

#include "app/TvKeys.h"
#include "channels/ChannelListModel.h"
#include "channels/TPLListBox.h"
#include "channels/TPLListBoxItem.h"
#include "player/FullScreen.h"
#include "player/OverlayText.h"
#include "support/AnswerServer.h"
#include "support/FakeLibrary.h"
#include "support/ProgramFixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSlider>
#include <QWindow>
#include <QtTest>

namespace {

// Rows: 0 "1 One", 1 "2 Two", 2 "7 Seven", 3 "18 Adult" (PIN), 4 "12 Twelve".
QByteArray channelList()
{
    auto channel = [](int no, const char* name, int host, const char* pin) {
        return QStringLiteral("{\"no\":%1,\"id\":%1,\"icon\":\"\",\"name\":\"%2\",\"host\":\"239.0.0.%3\","
                              "\"port\":1234,\"pincode\":\"%4\"}")
            .arg(no)
            .arg(QString::fromLatin1(name))
            .arg(host)
            .arg(QString::fromLatin1(pin));
    };
    // The numbers are not in row order: 18 comes before 12. A typed number must therefore be
    // matched by value, not by position, so 12 is found at row 4.
    const QStringList channels{channel(1, "One", 1, "0"), channel(2, "Two", 2, "0"),
                               channel(7, "Seven", 7, "0"), channel(18, "Adult", 18, "1"),
                               channel(12, "Twelve", 12, "0")};
    // The five objects are wrapped in an array that sits inside the `result` array, giving the
    // nested shape of the list answer the service sends back.
    return QStringLiteral("{\"result\":[[%1]]}").arg(channels.join(QLatin1Char(','))).toUtf8();
}
// These must follow the order of the `channels` list above: five rows, with the PIN channel at row
// 3 and 12 at row 4.
constexpr int rows = 5, adultRow = 3, twelveRow = 4;

// Where keys go in each window state.
enum class State { List, Slider, NothingFocused, Undocked, FullScreen };

// A key `0` stands for the scripted `wait`, and `-1` for a name `strokes()` does not know.
struct Stroke {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
};

// A script of keys: names separated by blanks; "wait" lets the typed number's
// wait run out.
QList<Stroke> strokes(const QString& script)
{
    // The main keyboard's `+` is sent with Shift, while `=` is the same key without it. `KpEnter`
    // differs from `Enter` both in its key code and in the keypad modifier. The `Kp` names give
    // keypad versions of the same keys.
    static const QMap<QString, Stroke> named{{"PgDn", {Qt::Key_PageDown, {}}},
                                             {"PgUp", {Qt::Key_PageUp, {}}},
                                             {"Enter", {Qt::Key_Return, {}}},
                                             {"KpEnter", {Qt::Key_Enter, Qt::KeypadModifier}},
                                             {"Bksp", {Qt::Key_Backspace, {}}},
                                             {"F11", {Qt::Key_F11, {}}},
                                             {"F", {Qt::Key_F, {}}},
                                             {"Esc", {Qt::Key_Escape, {}}},
                                             {"M", {Qt::Key_M, {}}},
                                             {"+", {Qt::Key_Plus, Qt::ShiftModifier}},
                                             {"=", {Qt::Key_Equal, {}}},
                                             {"-", {Qt::Key_Minus, {}}},
                                             {"Kp+", {Qt::Key_Plus, Qt::KeypadModifier}},
                                             {"Kp-", {Qt::Key_Minus, Qt::KeypadModifier}},
                                             {"Kp1", {Qt::Key_1, Qt::KeypadModifier}},
                                             {"Down", {Qt::Key_Down, {}}},
                                             {"Ctrl+F", {Qt::Key_F, Qt::ControlModifier}},
                                             {"Ctrl+M", {Qt::Key_M, Qt::ControlModifier}},
                                             {"Ctrl+=", {Qt::Key_Equal, Qt::ControlModifier}},
                                             {"wait", {0, {}}}};
    QList<Stroke> result;
    for (const QString& name : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A lone digit maps onto `Qt::Key_0` to `Qt::Key_9`, which are consecutive, so `"7"`
        // becomes `Qt::Key_0 + 7`. `"Kp1"` is longer than one character and is looked up in the
        // table instead.
        if (name.size() == 1 && name.front().isDigit())
            result << Stroke{Qt::Key_0 + name.front().digitValue(), {}};
        else
            result << named.value(name, Stroke{-1, {}});
    }
    return result;
}

} // namespace

// Lets `State` be a column type for `QTest::addColumn` and `QFETCH`.
Q_DECLARE_METATYPE(State)

class TestTvKeys : public QObject {
    Q_OBJECT

    std::unique_ptr<AnswerServer> server;
    // A new program is built for each test function and data row in `init()` and destroyed in
    // `cleanup()`, so no keys, focus or full screen carry over between rows.
    std::unique_ptr<ProgramFixture> program;
    FakeLibrary fake;
    // Each dialog is counted once, because the same tick that counts it also rejects it.
    int pinAsks = 0;
    // Polls every 5 ms, so it also fires while a PIN dialog's own modal loop is running.
    QTimer pinCanceller;
    // Runs once in the next PIN dialog, before it is cancelled.
    std::function<void()> inDialog;
    // The window the keys go to in the state entered.
    QWidget* stateWindow = nullptr;

    // These shortcuts reach into the fixture built in `init()`; they are only valid between
    // `init()` and `cleanup()`.
    TForm1& form() { return program->form; }
    TFvlc& player() { return program->fvlc; }
    TvKeys& tvKeys() { return program->root.tvKeys(); }
    // The row of the channel chosen, or -1 before any choice.
    int chosen() { return form().ui.pl->ItemIndex(); }
    // The volume as the slider shows it. It can differ from the player's volume while the sound is
    // off.
    int volume() { return form().ui.TrackBar1->value(); }

    // Keys go where the system sends them: the focused control, else the active window.
    void press(const Stroke& s)
    {
        // `wait` acts on the typed number at once by calling `chooseTypedNumber()`, instead of
        // sleeping through the real wait.
        if (s.key == 0) {
            tvKeys().chooseTypedNumber();
            return;
        }
        // The test platform does not give the activation back when a modal
        // dialog has closed; a window manager does.
        if (QApplication::activeWindow() != stateWindow) {
            // Otherwise keys after a cancelled PIN dialog would land in no window, or in the wrong
            // one.
            QApplication::setActiveWindow(stateWindow);
            QCOMPARE(QApplication::activeWindow(), stateWindow);
        }
        // The focus widget comes first, so in the list state the list gets its own keys, such as
        // Down, before the window does.
        QWidget* to =
            QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        QVERIFY(to);
        // The int is cast back to `Qt::Key`; digits and named keys both arrive this way.
        QTest::keyClick(to, Qt::Key(s.key), s.modifiers);
    }
    // Stops at the first name not in the table; the rest of the script is not pressed.
    void type(const QString& script)
    {
        for (const Stroke& s : strokes(script)) {
            QVERIFY2(s.key >= 0, qPrintable("no such key in " + script));
            press(s);
        }
    }

    // Every state but `Undocked` sends keys to the main form, including full screen, which puts
    // the form itself into full screen.
    void enter(State state)
    {
        stateWindow = &form();
        switch (state) {
        case State::List:
            form().ui.pl->setFocus();
            QCOMPARE(QApplication::focusWidget(), form().ui.pl);
            break;
        case State::Slider:
            form().ui.TrackBar1->setFocus();
            QCOMPARE(QApplication::focusWidget(), form().ui.TrackBar1);
            break;
        case State::NothingFocused:
            if (QWidget* focused = QApplication::focusWidget())
                focused->clearFocus();
            QCOMPARE(QApplication::activeWindow(), &form());
            break;
        case State::Undocked: {
            // Undocks the player through the menu action; its window only exists and shows once a
            // channel has been started.
            form().ui.отвязать->trigger();
            QWidget* window = player().docking().undockedWindow();
            QVERIFY(window && window->isVisible());
            stateWindow = window;
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window));
            break;
        }
        case State::FullScreen:
            // Full screen is reached through the player's own button handler, not through a key,
            // so F11 and F in the table start from a known state.
            player().fullscreenClick();
            QVERIFY(inFullScreen(form()));
            QVERIFY(QTest::qWaitForWindowActive(&form()));
            break;
        }
    }

private slots:
    void init()
    {
        // Clears shared globals that an earlier test may have set, before the program that reads
        // them is built.
        fileName_.clear();
        vlcPlayFlg = false;
        server = std::make_unique<AnswerServer>();
        // The service refuses every PIN: the list's answer has no "false" in it.
        server->answer(channelList());
        program = std::make_unique<ProgramFixture>(server->url());
        program->stopAutoHide();
        // Points the program at the fake media library, whose calls are logged by `fake`.
        program->setLibraryFolder(FAKEVLC_FULL_DIR);
        form().move(100, 50);
        form().show();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
        // The list arrives from the loopback server after the window shows, so the test waits
        // until all five rows are there.
        QTRY_COMPARE(form().ui.pl->Count(), rows);
        QVERIFY(VLCLibraryReady());
        fake.reset();
        // The fake player reports 50, which is what the slider shows after a channel first starts.
        fake.setVolume(50);
        stateWindow = &form();
        // The PIN dialog is cancelled as soon as it is up, and counted.
        pinAsks = 0;
        pinCanceller.setInterval(5);
        connect(&pinCanceller, &QTimer::timeout, this, [this] {
            if (program->fpin.isVisible()) {
                ++pinAsks;
                if (inDialog)
                    std::exchange(inDialog, {})();
                // The callback may already have closed the dialog itself; it is rejected only if
                // it is still up.
                if (program->fpin.isVisible())
                    program->fpin.reject();
            }
        });
        pinCanceller.start();
    }
    void cleanup()
    {
        // Stopped first, so no tick touches the PIN dialog while the program is torn down.
        pinCanceller.stop();
        // `init()` connects again for the next test; disconnecting keeps each tick to one handler.
        pinCanceller.disconnect();
        inDialog = {};
        stateWindow = nullptr;
        // The player is stopped and docked back before the program is destroyed, so teardown
        // starts from the docked layout.
        program->fvlc.PlayerDone();
        program->dockForTeardown();
        program.reset();
        server.reset();
    }

    // The pure rules under the keys.
    void steppedRow_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("stepped");
        QTest::newRow("next") << 1 << 1 << 5 << 2;
        QTest::newRow("next from the last is the first") << 4 << 1 << 5 << 0;
        QTest::newRow("previous from the first is the last") << 0 << -1 << 5 << 4;
        QTest::newRow("next from none is the first") << -1 << 1 << 5 << 0;
        QTest::newRow("previous from none is the last") << -1 << -1 << 5 << 4;
        QTest::newRow("one row stays") << 0 << 1 << 1 << 0;
        QTest::newRow("empty list") << -1 << 1 << 0 << -1;
        QTest::newRow("beyond a shortened list") << 9 << 1 << 3 << 0;
    }
    // Checks the free function directly, without any window or key.
    void steppedRow()
    {
        QFETCH(int, current);
        QFETCH(int, step);
        QFETCH(int, count);
        QFETCH(int, stepped);
        QCOMPARE(::steppedRow(current, step, count), stepped);
    }

    // Matching is by numeric value after ignoring leading zeros, and whole numbers only, so "1"
    // does not match 12 or 18. When a number appears twice, the first row wins. Entries that are
    // not numbers are skipped, while " 5 " still matches "5". Typed "0" finds the "0" at row 1,
    // not the empty entry at row 0.
    void rowOfNumber_data()
    {
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("row");
        const QStringList numbers{"1", "2", "7", "18", "12", "7"};
        QTest::newRow("found") << numbers << "12" << 4;
        QTest::newRow("leading zeros") << numbers << "0012" << 4;
        QTest::newRow("not a prefix") << numbers << "1" << 0;
        QTest::newRow("unknown") << numbers << "99" << -1;
        QTest::newRow("the first of two") << numbers << "7" << 2;
        QTest::newRow("nothing typed") << numbers << "" << -1;
        QTest::newRow("numbers that are not") << QStringList{"", "x", " 5 "} << "5" << 2;
        QTest::newRow("zero is no empty number") << QStringList{"", "0"} << "0" << 1;
    }
    // Also uses the free function, with the numbers as plain strings.
    void rowOfNumber()
    {
        QFETCH(QStringList, numbers);
        QFETCH(QString, typed);
        QFETCH(int, row);
        QCOMPARE(::rowOfNumber(numbers, typed), row);
    }

    // The table of keys, in every window state: the channel chosen, full
    // screen, the sound and the volume afterwards, and the PIN asks.
    void keys_data()
    {
        QTest::addColumn<State>("state");
        QTest::addColumn<int>("startRow"); // chosen by a click first; -1: none
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("fullScreenToggled");
        QTest::addColumn<bool>("soundOff");
        QTest::addColumn<int>("volumeChange");
        QTest::addColumn<int>("pinAsks");

        // The fields with defaults can be left off, so most cases give only a name, a start row, a
        // script and the row expected.
        struct Case {
            const char* name;
            int startRow;
            const char* script;
            int row;
            bool toggled = false;
            bool soundOff = false;
            int volumeChange = 0;
            int pinAsks = 0;
        };
        // The service refuses every PIN, so reaching row 3 asks once and the choice stays where it
        // was: from row 2, PgDn asks and stays on 2. Backspace goes to the previous channel, so
        // after "1 8 Enter" from row 0 it tries the adult channel again and asks a second time.
        // Each volume key moves by 5: "- - -" gives -15, and "Kp+ Kp+ Kp-" gives +5.
        const Case cases[] = {
            {"Page Down", 1, "PgDn", 2},
            {"Page Down round the end", twelveRow, "PgDn", 0},
            {"Page Up round the start", 0, "PgUp", twelveRow},
            {"Page Up twice", 1, "PgUp PgUp", twelveRow},
            {"Page Down before any choice", -1, "PgDn", 0},
            {"Page Down onto the adult channel asks", 2, "PgDn", 2, false, false, 0, 1},
            {"a number, after the wait", 0, "1 2 wait", twelveRow},
            {"a number at Enter", 0, "7 Enter", 2},
            {"a number at the keypad's Enter", 0, "Kp1 2 KpEnter", twelveRow},
            {"leading zeros", 0, "0 0 7 Enter", 2},
            {"an unknown number changes nothing", 1, "9 9 wait", 1},
            {"Backspace takes back a digit", 1, "1 2 Bksp Enter", 0},
            {"the adult channel by number asks", 1, "1 8 Enter", 1, false, false, 0, 1},
            {"Backspace", 0, "7 Enter Bksp", 0},
            {"Backspace twice comes back", 0, "7 Enter Bksp Bksp", 2},
            {"Backspace with no channel before", 1, "Bksp", 1},
            {"Backspace onto the adult channel asks again", 0, "1 8 Enter Bksp", 0, false, false, 0, 2},
            {"F11", 0, "F11", 0, true},
            {"F", 0, "F", 0, true},
            {"F11 twice", 0, "F11 F11", 0, false},
            {"M", 0, "M", 0, false, true},
            {"M twice", 0, "M M", 0, false, false},
            {"+", 0, "+", 0, false, false, 5},
            {"+ without Shift", 0, "= =", 0, false, false, 10},
            {"-", 0, "- - -", 0, false, false, -15},
            {"the keypad's + and -", 0, "Kp+ Kp+ Kp-", 0, false, false, 5},
            {"Ctrl keeps keys to others", 0, "Ctrl+F Ctrl+M Ctrl+=", 0},
        };
        // Every case runs in each of these five states.
        const std::pair<State, const char*> states[] = {{State::List, "list"},
                                                        {State::Slider, "slider"},
                                                        {State::NothingFocused, "nothing focused"},
                                                        {State::Undocked, "undocked player"},
                                                        {State::FullScreen, "full screen"}};
        // Undocked rows without a starting channel are skipped, so that state has one case fewer
        // than the others.
        for (const auto& [state, stateName] : states) {
            for (const Case& c : cases) {
                // Undocked needs a channel playing: the player window is hidden until then.
                if (state == State::Undocked && c.startRow < 0)
                    continue;
                // Names a row by state and case, for example "slider: Page Down".
                QTest::addRow("%s: %s", stateName, c.name)
                    << state << c.startRow << QString::fromUtf8(c.script) << c.row << c.toggled << c.soundOff
                    << c.volumeChange << c.pinAsks;
            }
        }
        // Escape leaves full screen, and otherwise does nothing.
        for (const auto& [state, stateName] : states)
            QTest::addRow("%s: Escape", stateName) << state << 0 << QStringLiteral("Esc") << 0
                                                   << (state == State::FullScreen) << false << 0 << 0;
        // The list's own arrow keys, while it has the focus.
        QTest::newRow("list: Down is the list's")
            << State::List << 1 << QStringLiteral("Down") << 2 << false << false << 0 << 0;
    }
    void keys()
    {
        // The fetched `pinAsks` shadows the member of the same name, which is why the member is
        // reached through `this->` below.
        QFETCH(State, state);
        QFETCH(int, startRow);
        QFETCH(QString, script);
        QFETCH(int, row);
        QFETCH(bool, fullScreenToggled);
        QFETCH(bool, soundOff);
        QFETCH(int, volumeChange);
        QFETCH(int, pinAsks);

        // Before the first channel the slider shows 0, and the first start 50.
        if (startRow >= 0) {
            // Starts a channel the way a click would, and waits for the volume the fake player
            // reports to reach the slider.
            form().ui.pl->SetItemIndex(startRow);
            QTRY_COMPARE(volume(), 50);
        } else {
            // With no channel started, the slider is set by hand, so every row begins from the
            // same volume of 50.
            form().ui.TrackBar1->setValue(50);
        }
        enter(state);
        // Baselines are taken after entering the state. In the full screen state, F11 therefore
        // expects to leave full screen.
        const bool fullScreenBefore = inFullScreen(form());
        const int volumeBefore = volume();
        // Clears the log, so only the calls made by the script are checked below.
        fake.reset();
        fake.setVolume(50);
        type(script);

        // Every script is complete: no case leaves a key press pending.
        QCOMPARE(chosen(), row);
        // The title follows the channel chosen; for the refused adult row there is nothing to
        // compare.
        if (row >= 0 && row != adultRow)
            QCOMPARE(form().windowTitle(), form().ui.pl->ItemByIndex(row)->Text());
        // `fullScreenToggled` flips the expectation: true means the state must differ from before.
        QCOMPARE(inFullScreen(form()), fullScreenBefore != fullScreenToggled);
        QCOMPARE(player().muted(), soundOff);
        // A channel that starts shows the volume its player reports (50 here).
        QCOMPARE(volume(), volumeBefore + volumeChange);
        QCOMPARE(this->pinAsks, pinAsks);
        // Every script ends with the typed number used up, either by Enter, by the wait, or by
        // never typing one.
        QVERIFY(tvKeys().typedNumber().isEmpty());
        // The player has what the slider shows, or nothing while the sound is off.
        const QStringList sets = fake.log().filter("libvlc_audio_set_volume");
        // A script that sets no volume leaves nothing to check here.
        if (!sets.isEmpty())
            QVERIFY2(sets.last().endsWith(QStringLiteral(" %1").arg(soundOff ? 0 : volume())),
                     qPrintable(sets.last()));
    }

    void theTypedNumberOverThePicture_data()
    {
        QTest::addColumn<bool>("playing");
        QTest::addColumn<bool>("english");
        QTest::newRow("over the picture") << true << false;
        QTest::newRow("over the video area before the first channel") << false << false;
        QTest::newRow("in English") << true << true;
    }
    // The overlay is placed over whatever shows the picture: the player when a channel plays,
    // otherwise the main window's video panel.
    void theTypedNumberOverThePicture()
    {
        QFETCH(bool, playing);
        QFETCH(bool, english);
        if (playing)
            form().ui.pl->SetItemIndex(0);
        if (english)
            form().ui.en->trigger();
        form().ui.pl->setFocus();

        // The first digit creates the overlay and starts the wait.
        type("1");
        QVERIFY(tvKeys().overlay());
        // A native window above the picture, in the window the picture is in.
        OverlayText& overlay = *tvKeys().overlay();
        // The overlay is parented to the native window of the host, not to a widget.
        QWidget* host = playing ? static_cast<QWidget*>(&player()) : &form();
        QCOMPARE(overlay.parent(), host->windowHandle());
        QVERIFY(overlay.isVisible());
        QCOMPARE(overlay.text(), QStringLiteral("1"));
        // The panel's rectangle is mapped into the form's coordinates, because the overlay is a
        // child of the form's window.
        const QRect area =
            playing ? player().rect()
                    : QRect(form().ui.PanelTV->mapTo(&form(), QPoint()), form().ui.PanelTV->size());
        QVERIFY(area.contains(overlay.geometry()));
        // Large: a fifth of the picture's height, in its top right corner.
        QVERIFY(overlay.height() >= area.height() / 5);
        // These two checks keep the overlay right of the centre and above it, that is, in the top
        // right quarter.
        QVERIFY(overlay.geometry().right() > area.center().x());
        QVERIFY(overlay.geometry().top() < area.center().y());

        type("2");
        QCOMPARE(overlay.text(), QStringLiteral("12"));
        // Still typing: nothing chosen yet, and the wait starts again at each digit.
        QCOMPARE(chosen(), playing ? 0 : -1);
        // After 1, 2, 3, 4 and 5 the overlay holds only the last four digits, so the "1" has gone:
        // 12345 becomes 2345.
        type("3 4 5");
        QCOMPARE(overlay.text(), QStringLiteral("2345"));

        // No channel 2345 exists, so the choice stays as it was and the overlay switches to the
        // message in the current language.
        type("wait");
        QCOMPARE(chosen(), playing ? 0 : -1);
        QVERIFY(overlay.isVisible());
        QCOMPARE(overlay.text(),
                 english ? QStringLiteral("No channel 2345") : QStringLiteral("Нет канала 2345"));
        // It goes by itself.
        QTRY_VERIFY_WITH_TIMEOUT(!overlay.isVisible(), 4000);
    }

    // Uses the wait timer that `TvKeys` owns, found by its object name.
    void theNumberWaitsOneAndAHalfSeconds()
    {
        form().ui.pl->setFocus();
        type("7");
        auto* wait = tvKeys().findChild<QTimer*>(QStringLiteral("numberWait"));
        QVERIFY(wait);
        QVERIFY(wait->isActive());
        QVERIFY(wait->isSingleShot());
        QCOMPARE(wait->interval(), 1500);
        // Nothing was chosen in this test before, so the row stays -1 until the wait ends.
        QCOMPARE(chosen(), -1);
        // Its time is up.
        QVERIFY(QMetaObject::invokeMethod(wait, "timeout"));
        // Channel 7 is at row 2.
        QCOMPARE(chosen(), 2);
    }

    // A notch is 120 units of angle and moves the volume by 5. Partial turns add up and the
    // remainder is kept: 60+30+30+60 = 180 is one notch, giving +5 with 60 left over.
    void theWheelOverThePicture_data()
    {
        QTest::addColumn<bool>("playing");
        QTest::addColumn<QList<int>>("turns");
        QTest::addColumn<int>("volumeChange");
        QTest::newRow("a notch up") << true << QList<int>{120} << 5;
        QTest::newRow("two notches down") << true << QList<int>{-120, -120} << -10;
        QTest::newRow("halves add up") << true << QList<int>{60, 30, 30, 60} << 5;
        QTest::newRow("over the video area before the first channel") << false << QList<int>{120} << 5;
    }
    void theWheelOverThePicture()
    {
        QFETCH(bool, playing);
        QFETCH(QList<int>, turns);
        QFETCH(int, volumeChange);
        if (playing) {
            form().ui.pl->SetItemIndex(0);
            QTRY_COMPARE(volume(), 50);
        }
        // The wheel goes to the player's panel while a channel plays, and otherwise to the main
        // window's video panel.
        QWidget* picture = playing ? static_cast<QWidget*>(player().Panel1) : form().ui.PanelTV;
        QVERIFY(picture->isVisible());
        const int before = volume();
        for (int turn : turns) {
            const QPointF at = picture->rect().center();
            // Only the angle delta is set; the pixel delta stays zero, as with a mouse wheel.
            QWheelEvent wheel(at, picture->mapToGlobal(at), QPoint(), QPoint(0, turn), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            // Sent straight to the panel, so no pointer position or focus is needed.
            QApplication::sendEvent(picture, &wheel);
        }
        QCOMPARE(volume(), before + volumeChange);
    }

    void soundOffOutlivesAChannelChange()
    {
        form().ui.pl->SetItemIndex(0);
        QTRY_COMPARE(volume(), 50);
        // The speaker's picture and tooltip with the sound on, kept to check that they change and
        // then come back.
        const QPixmap soundOn = form().ui.Image2->pixmap();
        const QString soundOnTip = form().ui.Image2->toolTip();
        // A click on the speaker, as M.
        fake.reset();
        // Clicking the speaker turns the sound off: the player gets exactly one volume of 0, and
        // both the icon and the tooltip change.
        QTest::mouseClick(form().ui.Image2, Qt::LeftButton);
        QVERIFY(player().muted());
        QCOMPARE(fake.log().filter("libvlc_audio_set_volume"), QStringList{"libvlc_audio_set_volume p1 0"});
        QVERIFY(form().ui.Image2->pixmap().toImage() != soundOn.toImage());
        QVERIFY(form().ui.Image2->toolTip() != soundOnTip);

        // The volume moves on the slider; the player stays silent.
        fake.reset();
        // The slider moves from 50 to 55, yet the player gets no new volume, because the earlier
        // log was cleared and only the single 0 is logged again.
        type("+");
        QCOMPARE(volume(), 55);
        QCOMPARE(fake.log().filter("libvlc_audio_set_volume"), QStringList{"libvlc_audio_set_volume p1 0"});

        // A new channel's player starts with sound: it is taken off again,
        // also when the slider already shows the volume it reports.
        fake.reset();
        // The new player reports 55, the value the slider already shows, so the sound must be
        // taken off even though the slider does not change.
        fake.setVolume(55);
        form().ui.pl->SetItemIndex(1);
        // Waits until the new channel's player has been asked for its volume.
        QTRY_VERIFY(fake.log().contains("libvlc_audio_get_volume p1"));
        QCOMPARE(volume(), 55);
        QCOMPARE(fake.log().filter("libvlc_audio_set_volume"), QStringList{"libvlc_audio_set_volume p1 0"});

        fake.reset();
        // A second click brings the sound back at the slider's 55 and restores the original icon
        // and tooltip.
        QTest::mouseClick(form().ui.Image2, Qt::LeftButton);
        QVERIFY(!player().muted());
        QCOMPARE(fake.log().filter("libvlc_audio_set_volume"), QStringList{"libvlc_audio_set_volume p1 55"});
        QCOMPARE(form().ui.Image2->pixmap().toImage(), soundOn.toImage());
        QCOMPARE(form().ui.Image2->toolTip(), soundOnTip);
    }

    void keysTypedIntoThePinDialogStayThere()
    {
        form().ui.pl->SetItemIndex(0);
        bool ran = false;
        // Runs inside the modal PIN dialog's own event loop, from the canceller's tick.
        inDialog = [&] {
            ran = true;
            // Typed into the PIN field itself. M arrives as "m" and Plus as "+", Backspace removes
            // the "+", and PgDn and F11 add nothing, which leaves "12m34".
            QTest::keyClicks(program->fpin.pincode, "12");
            for (Qt::Key key : {Qt::Key_PageDown, Qt::Key_M, Qt::Key_Plus, Qt::Key_F11, Qt::Key_Backspace})
                QTest::keyClick(program->fpin.pincode, key);
            QTest::keyClicks(program->fpin.pincode, "34");
            // As in any edit: "m" is typed, Backspace takes the "+" back.
            QCOMPARE(program->fpin.pincode->text(), QStringLiteral("12m34"));
            // None of these keys reached the channel keys: no number is pending and no overlay
            // shows.
            QVERIFY(tvKeys().typedNumber().isEmpty());
            QVERIFY(!tvKeys().overlay() || !tvKeys().overlay()->isVisible());
        };
        // The dialog is modal, so `ran` is already true when this call returns.
        form().ui.pl->SetItemIndex(adultRow);
        QVERIFY(ran);
        // The refused PIN leaves the earlier channel chosen.
        QCOMPARE(chosen(), 0);
        // The M and F11 typed into the dialog changed neither the sound nor full screen.
        QVERIFY(!player().muted());
        QVERIFY(!inFullScreen(form()));
    }

    void altStillShowsTheMenuBar()
    {
        form().ui.pl->setFocus();
        type("5");
        // Alt is sent to the focused list; the menu bar must show in spite of the channel keys.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Alt);
        QVERIFY(form().ui.MainMenu1->isVisible());
        // The number typed before waits on.
        QCOMPARE(tvKeys().typedNumber(), QStringLiteral("5"));
    }

    void theFirstScreenAndTooltips()
    {
        // The first screen's hint sits inside the video panel.
        QLabel& hint = *form().ui.hint;
        QVERIFY(hint.isVisible());
        QVERIFY(form().ui.PanelTV->isAncestorOf(&hint));
        QVERIFY(hint.text().contains(QStringLiteral("у правого края")));
        QVERIFY(!form().ui.Image2->toolTip().isEmpty());
        QVERIFY(!form().ui.TrackBar1->toolTip().isEmpty());
        const QString russianTip = form().ui.TrackBar1->toolTip();

        // The `en` action switches languages each time it is triggered: the first trigger gives
        // English, the second the Russian texts again.
        form().ui.en->trigger();
        QVERIFY(hint.text().contains(QStringLiteral("at the right edge")));
        QVERIFY(form().ui.TrackBar1->toolTip() != russianTip);
        form().ui.en->trigger();
        QVERIFY(hint.text().contains(QStringLiteral("у правого края")));
        QCOMPARE(form().ui.TrackBar1->toolTip(), russianTip);

        // A list item's tooltip: its name, number and address.
        const QString tip = form().ui.pl->model()->index(twelveRow, 0).data(Qt::ToolTipRole).toString();
        QCOMPARE(tip, QStringLiteral("Twelve\n№ 12\nudp://@239.0.0.12:1234"));

        // The hint goes with the first choice, made by a key as by a click.
        form().ui.pl->setFocus();
        // PgDn with no channel chosen picks row 0. A choice made by a key hides the hint just as a
        // click would.
        type("PgDn");
        QVERIFY(hint.isHidden());
    }
};

// Runs every private slot, with `init()` before and `cleanup()` after each test function and each
// data row.
QTEST_MAIN(TestTvKeys)
#include "tst_tvkeys.moc"
