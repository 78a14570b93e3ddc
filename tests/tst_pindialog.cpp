// The PIN dialog in the real program, against a loopback service and the fake
// media library: its controls, how it opens, its states while a PIN is
// checked, every way it closes, the timer that forgets the PIN, and that an
// adult channel stops nothing before its PIN has been accepted.

#include "channels/TPLListBox.h"
#include "common/PanelCounters.h"
#include "support/AnswerServer.h"
#include "support/FakeLibrary.h"
#include "support/ProgramFixture.h"

#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>

namespace {

const QByteArray channelList =
    R"({"result":[[{"no":1,"id":1,"icon":"","name":"One","host":"239.0.0.1","port":1234,"pincode":"0"},
    {"no":2,"id":2,"icon":"","name":"Two","host":"239.0.0.2","port":1234,"pincode":null},
    {"no":3,"id":3,"icon":"","name":"Adult","host":"239.0.0.3","port":1234,"pincode":"1"},
    {"no":4,"id":4,"icon":"","name":"Night","host":"239.0.0.4","port":1234,"pincode":"1"}]]})";
constexpr int one = 0, two = 1, adult = 2, night = 3;

// The adult record is read, then the next one breaks the list.
const QByteArray cutShortList =
    R"({"result":[[{"no":3,"id":3,"icon":"","name":"Adult","host":"239.0.0.3","port":1234,"pincode":"1"},
    {"no":5}]]})";

const QByteArray accepted = R"({"error":false})";
const QByteArray rejected = R"({"error":true})";

} // namespace

class TestPinDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<AnswerServer> server;
    std::unique_ptr<ProgramFixture> program;
    FakeLibrary fake;

    TFpin& fpin() { return program->fpin; }
    TForm1& form() { return program->form; }

    // Chooses a list row as a click does. For an adult channel the dialog is
    // modal: inDialog runs inside its loop once it is up. A check that fails
    // there cancels the dialog, so the test goes on to report it.
    bool choose(int row, const std::function<void()>& inDialog = {})
    {
        bool ran = false;
        QTimer poll;
        poll.setInterval(5);
        connect(&poll, &QTimer::timeout, this, [&] {
            if (!fpin().isVisible() || ran)
                return;
            ran = true;
            poll.stop();
            if (inDialog)
                inDialog();
            if (fpin().isVisible() && (QTest::currentTestFailed() || !inDialog))
                fpin().reject();
        });
        poll.start();
        form().ui.pl->SetItemIndex(row);
        return ran;
    }

    void typePin(const QString& pin)
    {
        fpin().pincode->clear();
        QTest::keyClicks(fpin().pincode, pin);
    }
    void pressOk() { QTest::mouseClick(fpin().Button1, Qt::LeftButton); }

    QString status1() const { return program->form.ui.status1->text(); }

private slots:
    void init()
    {
        fileName_.clear();
        vlcPlayFlg = false;
        server = std::make_unique<AnswerServer>();
        server->answer(channelList);
        program = std::make_unique<ProgramFixture>(server->url());
        // The list's hold counter is the dialog's to set here, not the auto-hide's.
        program->stopAutoHide();
        program->setLibraryFolder(FAKEVLC_FULL_DIR);
        form().move(100, 50);
        form().show();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
        QTRY_COMPARE(form().ui.pl->Count(), 4);
        QTRY_COMPARE(form().plWidth(), TForm1::plOpenWidth);
        QVERIFY(VLCLibraryReady());
        server->requests.clear();
        fake.reset();
    }
    void cleanup()
    {
        program->fvlc.PlayerDone();
        program.reset();
        server.reset();
    }

    void designedControls()
    {
        TFpin& d = fpin();
        QCOMPARE(d.windowTitle(), QStringLiteral("Pin"));
        QVERIFY(d.windowFlags().testFlag(Qt::Tool));
        QVERIFY(d.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QCOMPARE(d.size(), QSize(219, 164));
        QCOMPARE(d.minimumSize(), d.maximumSize());
        QVERIFY(!d.isVisible());

        QCOMPARE(d.Label1->geometry(), QRect(24, 16, 169, 18));
        QCOMPARE(d.Label1->text(), QStringLiteral("Требуется PIN code:"));
        QVERIFY(!d.Label1->wordWrap());
        QCOMPARE(d.pincode->geometry(), QRect(24, 48, 169, 22));
        QCOMPARE(d.pincode->echoMode(), QLineEdit::Password);
        QVERIFY(d.pincode->text().isEmpty());
        QCOMPARE(d.Button1->geometry(), QRect(27, 85, 80, 22));
        QCOMPARE(d.Button1->text(), QStringLiteral("ок"));
        QVERIFY(d.Button1->isDefault());
        QCOMPARE(d.Button2->geometry(), QRect(115, 85, 80, 22));
        QCOMPARE(d.Button2->text(), QStringLiteral("отмена"));
        QWidget* firstTab = d.nextInFocusChain();
        while (!(firstTab->focusPolicy() & Qt::TabFocus))
            firstTab = firstTab->nextInFocusChain();
        QCOMPARE(firstTab, d.pincode);

        // The edit's buttons: side by side at its right end, the reveal one first.
        for (QToolButton* b : {d.PasswordEditButton1, d.ClearEditButton1}) {
            QCOMPARE(b->parentWidget(), d.pincode);
            QCOMPARE(b->size(), QSize(28, 18));
            QCOMPARE(b->focusPolicy(), Qt::NoFocus);
        }
        QCOMPARE(d.PasswordEditButton1->geometry().right() + 1, d.ClearEditButton1->x());
        QVERIFY(d.ClearEditButton1->geometry().right() < d.pincode->width());
        QVERIFY(d.ClearEditButton1->geometry().right() > d.pincode->width() - 5);
        QCOMPARE(d.PasswordEditButton1->property("styleLookup").toString(),
                 QStringLiteral("passwordeditbutton"));
        QCOMPARE(d.ClearEditButton1->property("styleLookup").toString(), QStringLiteral("cleareditbutton"));

        QCOMPARE(d.Timer1->interval(), 10000);
        QVERIFY(!d.Timer1->isActive());
    }

    void openingTheDialog()
    {
        pl_desctop_ = 3;
        bool opened = choose(adult, [&] {
            TFpin& d = fpin();
            QCOMPARE(pl_desctop_, -1); // the list stays open
            QCOMPARE(status1(), QStringLiteral("Канал 18+"));
            QCOMPARE(form().ui.status2->text(), QStringLiteral("Требуется указать PIN код"));
            QCOMPARE(d.Label1->text(), QStringLiteral("Требуется PIN code:"));
            QVERIFY(d.isModal());
            QVERIFY(d.pincode->isVisible());
            QCOMPARE(d.focusWidget(), d.pincode);
            // The centre on the video panel's lower right corner (378, 375),
            // counted from the main window's frame corner. The test platform
            // draws 2-pixel frames: 223 / 2 rounds to 112, 168 / 2 is 84.
            QCOMPARE(form().ui.PanelTV->geometry(), QRect(0, 0, 378, 375));
            QCOMPARE(d.frameGeometry().size(), QSize(223, 168));
            QCOMPARE(d.frameGeometry().topLeft(),
                     form().frameGeometry().topLeft() + QPoint(378 - 112, 375 - 84));
            d.reject();
        });
        QVERIFY(opened);
        QCOMPARE(pl_desctop_, 0);
    }

    void revealAndClearButtons()
    {
        choose(adult, [&] {
            TFpin& d = fpin();
            typePin("4321");
            // Unmasked only while held down.
            QTest::mousePress(d.PasswordEditButton1, Qt::LeftButton);
            QCOMPARE(d.pincode->echoMode(), QLineEdit::Normal);
            QTest::mouseRelease(d.PasswordEditButton1, Qt::LeftButton);
            QCOMPARE(d.pincode->echoMode(), QLineEdit::Password);
            QCOMPARE(d.focusWidget(), d.pincode);

            QTest::mouseClick(d.ClearEditButton1, Qt::LeftButton);
            QVERIFY(d.pincode->text().isEmpty());
            QCOMPARE(d.focusWidget(), d.pincode);

            // Held down when the dialog went, it is masked when it comes back.
            typePin("4321");
            QTest::mousePress(d.PasswordEditButton1, Qt::LeftButton);
            d.reject();
        });
        choose(night, [&] {
            QCOMPARE(fpin().pincode->echoMode(), QLineEdit::Password);
            fpin().reject();
        });
    }

    // The dialog's states after "ок", as the user sees them.
    void checkingAPin_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty input") << "" << accepted << "ВВЕДИТЕ PIN code:" << false << true << "";
        QTest::newRow("rejected") << "1111" << rejected << "Не верный PIN code" << true << true << "";
        QTest::newRow("False is no acceptance")
            << "1111" << QByteArray(R"({"error":False})") << "Не верный PIN code" << true << true << "";
        QTest::newRow("not JSON") << "1111" << QByteArray("<b>no</b>") << "Не верный PIN code" << true << true
                                  << "";
        QTest::newRow("empty answer") << "1111" << QByteArray() << "Не верный PIN code" << true << true << "";
        QTest::newRow("a bare false is reported and rejected")
            << "1111" << QByteArray("false") << "Не верный PIN code" << true << true
            << "Error loading: pincode";
        QTest::newRow("an array is reported and rejected")
            << "1111" << QByteArray("[false]") << "Не верный PIN code" << true << true
            << "Error loading: pincode";
        QTest::newRow("accepted") << "4321" << accepted << "Проверяется PIN code.." << true << false << "";
        QTest::newRow("false anywhere accepts") << "4321" << QByteArray(R"({"result":"falsehood"})")
                                                << "Проверяется PIN code.." << true << false << "";
    }
    void checkingAPin()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, answer);
        QFETCH(QString, label);
        QFETCH(bool, sent);
        QFETCH(bool, open);
        QFETCH(QString, message);
        server->answer(answer);
        QString labelWhileAsking;
        bool editHiddenWhileAsking = false;
        server->onRequest = [&] {
            labelWhileAsking = fpin().Label1->text();
            editHiddenWhileAsking = fpin().pincode->isHidden();
        };
        bool stayedOpen = false;
        QVERIFY(choose(adult, [&] {
            TFpin& d = fpin();
            typePin(typed);
            pressOk();
            QCOMPARE(d.Label1->text(), label);
            stayedOpen = d.isVisible();
            if (stayedOpen) {
                QVERIFY(d.pincode->isVisible());
                QVERIFY(d.pincode->text().isEmpty());
                QCOMPARE(d.focusWidget(), d.pincode);
                d.reject();
            }
        }));
        QCOMPARE(stayedOpen, open);
        QCOMPARE(server->requests.size(), sent ? 1 : 0);
        if (sent) {
            QCOMPARE(labelWhileAsking, QStringLiteral("Проверяется PIN code.."));
            QVERIFY(editHiddenWhileAsking);
        }
        QCOMPARE(program->dialogs.messages, message.isEmpty() ? QStringList() : QStringList{message});
        QVERIFY(!fpin().pincode->isHidden()); // shown again for the next time
        const bool playing = fileName_ == QStringLiteral("udp://@239.0.0.3:1234");
        QCOMPARE(playing, !open);
        QCOMPARE(fpin().heldPin(), open ? QString() : typed);
        QCOMPARE(form().ui.pl->ItemIndex(), open ? one : adult);
    }

    // The request goes as the service expects it, byte for byte.
    void thePinRequestOnTheWire()
    {
        server->answer(accepted);
        QVERIFY(choose(adult, [&] {
            typePin(QStringLiteral("12\"3"));
            pressOk();
        }));
        QCOMPARE(server->requests.size(), 1);
        const QByteArray request = server->requests.first();
        const int split = request.indexOf("\r\n\r\n");
        const QList<QByteArray> lines = request.left(split).split('\n');
        QCOMPARE(lines.first().trimmed(), QByteArray("POST /index.php HTTP/1.1"));
        QMap<QByteArray, QByteArray> headers;
        for (const QByteArray& line : lines.mid(1)) {
            const int colon = line.indexOf(':');
            headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
        QCOMPARE(headers.value("host"),
                 server->url().mid(7, server->url().indexOf("/index.php") - 7).toLatin1());
        QCOMPARE(headers.value("content-type"), QByteArray("application/json"));
        QCOMPARE(headers.value("accept"),
                 QByteArray("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"));
        QCOMPARE(headers.value("user-agent"), QByteArray("Mozilla/3.0 (compatible; Indy Library)"));
        QCOMPARE(request.mid(split + 4),
                 QByteArray("{\"auth\":{\"ident\":\"+g_wqwa_scl+\",\"pincode\":\"12\\\"3\"}}"));
        QCOMPARE(fpin().heldPin(), QStringLiteral("12\"3"));
    }

    void aFailedRequestKeepsTheDialogUsable()
    {
        server->answer("{}", 500);
        QVERIFY(choose(adult, [&] {
            TFpin& d = fpin();
            typePin("4321");
            pressOk();
            QCOMPARE(program->dialogs.errors.size(), 1);
            QVERIFY(program->dialogs.errors.first().contains("500"));
            QVERIFY(d.isVisible());
            QVERIFY(fileName_.isEmpty());
            // Back to asking, with the typed PIN kept for another try.
            QCOMPARE(d.Label1->text(), QStringLiteral("Требуется PIN code:"));
            QVERIFY(d.pincode->isVisible());
            QCOMPARE(d.pincode->text(), QStringLiteral("4321"));
            QCOMPARE(d.focusWidget(), d.pincode);
            // ок asks again.
            server->answer(accepted);
            pressOk();
            QVERIFY(!d.isVisible());
        }));
        QCOMPARE(server->requests.size(), 2);
        QCOMPARE(fileName_, QStringLiteral("udp://@239.0.0.3:1234"));

        // After a failure, отмена cancels as usual.
        QVERIFY(!choose(one));
        fpin().pincode->clear();
        server->answer("{}", 500);
        QVERIFY(choose(night, [&] {
            typePin("4321");
            pressOk();
            QTest::mouseClick(fpin().Button2, Qt::LeftButton);
        }));
        QVERIFY(fpin().heldPin().isEmpty());
        QCOMPARE(form().ui.pl->ItemIndex(), one);
        QCOMPARE(fileName_, QStringLiteral("udp://@239.0.0.1:1234"));
    }

    void aSecondOkDuringTheCheckWaitsForTheFirst()
    {
        server->answer(rejected);
        int requestsSeen = 0;
        server->onRequest = [&] {
            // The user presses ок again while the service is being asked.
            if (++requestsSeen == 1)
                QTimer::singleShot(0, fpin().Button1, [&] { fpin().Button1Click(); });
        };
        QVERIFY(choose(adult, [&] {
            typePin("4321");
            pressOk();
            QTRY_COMPARE(fpin().Label1->text(), QStringLiteral("Не верный PIN code"));
            QTest::qWait(50);
            fpin().reject();
        }));
        QCOMPARE(server->requests.size(), 1);
    }

    void closing_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("ок after acceptance") << "ok";
        QTest::newRow("отмена") << "cancel";
        QTest::newRow("close box") << "close";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("отмена after a rejection") << "rejected then cancel";
    }
    void closing()
    {
        QFETCH(QString, way);
        choose(one);
        choose(two);
        QCOMPARE(fileName_, QStringLiteral("udp://@239.0.0.2:1234"));
        fake.reset();
        QVERIFY(choose(adult, [&] {
            TFpin& d = fpin();
            typePin("4321");
            if (way == "ok") {
                server->answer(accepted);
                pressOk();
            } else if (way == "cancel") {
                QTest::mouseClick(d.Button2, Qt::LeftButton);
            } else if (way == "close") {
                d.close();
            } else if (way == "escape") {
                QTest::keyClick(d.pincode, Qt::Key_Escape);
            } else {
                server->answer(rejected);
                pressOk();
                typePin("5678");
                QTest::mouseClick(d.Button2, Qt::LeftButton);
            }
        }));
        TFpin& d = fpin();
        QVERIFY(!d.isVisible());
        QVERIFY(!d.pincode->isHidden());
        QCOMPARE(pl_desctop_, 0);
        QCOMPARE(close_, false);
        if (way == "ok") {
            QCOMPARE(d.heldPin(), QStringLiteral("4321"));
            QCOMPARE(form().ui.pl->ItemIndex(), adult);
            QCOMPARE(form().windowTitle(), QStringLiteral("Adult"));
            QCOMPARE(fileName_, QStringLiteral("udp://@239.0.0.3:1234"));
        } else {
            QVERIFY(d.heldPin().isEmpty());
            // The channel before is chosen again and plays on, not restarted.
            QCOMPARE(form().ui.pl->ItemIndex(), two);
            QCOMPARE(form().windowTitle(), QStringLiteral("Two"));
            QCOMPARE(fileName_, QStringLiteral("udp://@239.0.0.2:1234"));
            QCOMPARE(fake.log(), QStringList());
            QCOMPARE(plBack, adult);
        }
    }

    void cancellingTheFirstChoiceSelectsTheFirstItem()
    {
        QVERIFY(choose(adult, [&] { fpin().reject(); }));
        QCOMPARE(form().ui.pl->ItemIndex(), one);
        QCOMPARE(fileName_, QStringLiteral("udp://@239.0.0.1:1234"));
        QCOMPARE(form().windowTitle(), QStringLiteral("One"));
    }

    void aCancelDoesNotAskForAnotherAdultChannel()
    {
        // The channel chosen before is an adult one as well: asking for its
        // PIN would bring the user back here with every cancel.
        choose(one);
        plBack_ = night;
        int asked = 0;
        QVERIFY(choose(adult, [&] {
            ++asked;
            fpin().reject();
        }));
        QCOMPARE(asked, 1);
        QVERIFY(!fpin().isVisible());
        QCOMPARE(form().ui.pl->ItemIndex(), -1);
        QCOMPARE(fileName_, QStringLiteral("udp://@239.0.0.1:1234"));
        QCOMPARE(form().windowTitle(), QStringLiteral("One"));
        QCOMPARE(pl_desctop_, 0);
    }

    // Nothing of the playing channel is touched before the PIN is accepted.
    void theGateStopsNothingBeforeThePin()
    {
        choose(one);
        fake.reset();
        QStringList callsWhileAsking;
        bool playerShown = false;
        server->answer(accepted);
        QVERIFY(choose(adult, [&] {
            callsWhileAsking = fake.log();
            playerShown = program->fvlc.isVisible();
            QCOMPARE(fileName_, QStringLiteral("udp://@239.0.0.1:1234"));
            typePin("4321");
            pressOk();
        }));
        QCOMPARE(callsWhileAsking, QStringList());
        QVERIFY(playerShown);
        const QStringList log = fake.log();
        // The player goes; the run's instance makes the next one.
        QCOMPARE(log.mid(0, 3), QStringList({"libvlc_media_player_stop p1", "libvlc_media_player_release p1",
                                             "libvlc_media_new_location i1 udp://@239.0.0.3:1234"}));
        // The fake numbers its objects afresh after a reset.
        QVERIFY(log.contains("libvlc_media_new_location i1 udp://@239.0.0.3:1234"));
        QVERIFY(log.contains("libvlc_media_player_play p1"));
        QCOMPARE(status1(), QStringLiteral("Воспроизводим поток:"));
    }

    void theFirstAdultChoiceLeavesThePlayerHidden()
    {
        bool hidden = false;
        QVERIFY(choose(adult, [&] {
            hidden = !program->fvlc.isVisible();
            fpin().reject();
        }));
        QVERIFY(hidden);
    }

    void forgettingThePin()
    {
        server->answer(accepted);
        QVERIFY(choose(adult, [&] {
            typePin("4321");
            pressOk();
        }));
        QTimer* timer = fpin().Timer1;
        QVERIFY(timer->isActive());

        // On an adult channel the PIN stays, however many ticks pass.
        fpin().Timer1Timer();
        fpin().Timer1Timer();
        QCOMPARE(fpin().heldPin(), QStringLiteral("4321"));
        QVERIFY(timer->isActive());

        // Another adult channel plays at once and counts the time anew.
        QTest::qWait(300);
        const int before = timer->remainingTime();
        QVERIFY(!choose(night));
        QCOMPARE(fileName_, QStringLiteral("udp://@239.0.0.4:1234"));
        QVERIFY(timer->remainingTime() > before);

        // A channel without the flag lets the running count go on.
        QTest::qWait(300);
        const int running = timer->remainingTime();
        QVERIFY(!choose(one));
        QVERIFY(timer->isActive());
        QVERIFY(timer->remainingTime() <= running);

        // Back to an adult channel before the tick: no question.
        QVERIFY(!choose(adult));
        QCOMPARE(fileName_, QStringLiteral("udp://@239.0.0.3:1234"));
        QVERIFY(!choose(one));

        // The tick on a channel without the flag forgets the PIN.
        fpin().Timer1Timer();
        QVERIFY(fpin().heldPin().isEmpty());
        QVERIFY(!timer->isActive());
        // The next adult channel asks again, with an empty edit.
        bool emptyEdit = false;
        QVERIFY(choose(adult, [&] {
            emptyEdit = fpin().pincode->text().isEmpty();
            fpin().reject();
        }));
        QVERIFY(emptyEdit);
    }

    void aTickWithoutAFlaggedRecordForgets_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("no pin value") << "two";
        QTest::newRow("empty table") << "empty";
    }
    void aTickWithoutAFlaggedRecordForgets()
    {
        QFETCH(QString, table);
        server->answer(accepted);
        QVERIFY(choose(adult, [&] {
            typePin("4321");
            pressOk();
        }));
        QVERIFY(!choose(two));
        QVERIFY(fpin().Timer1->isActive());
        if (table == "empty")
            form().ClientDataSet1.EmptyDataSet();
        fpin().Timer1Timer();
        QVERIFY(fpin().heldPin().isEmpty());
        QVERIFY(!fpin().Timer1->isActive());
    }

    // The list reloaded while the dialog asks (it is asked for again by
    // itself after a failure) leaves the table's cursor on its last record,
    // another adult channel: "ок" still plays the channel that was chosen.
    void aReloadWhileAskingPlaysTheChannelChosen()
    {
        server->answer(accepted);
        QVERIFY(choose(adult, [&] {
            server->answer(channelList);
            form().загр_плейлистClick();
            QCOMPARE(form().ClientDataSet1.Current()->title, QStringLiteral("Night"));
            server->answer(accepted);
            typePin("4321");
            pressOk();
        }));
        QCOMPARE(fileName_, QStringLiteral("udp://@239.0.0.3:1234"));
    }

    // Reached with the list's arrow keys as with a click, one Escape returns
    // to the channel before, and the list's row and its choice agree again.
    void oneEscapeCancelsAChoiceMadeWithTheKeys()
    {
        QVERIFY(!choose(two));
        TPLListBox* list = form().ui.pl;
        list->setFocus();
        int openings = 0;
        QTimer poll;
        poll.setInterval(5);
        connect(&poll, &QTimer::timeout, this, [&] {
            if (!fpin().isVisible())
                return;
            ++openings;
            QTest::keyClick(fpin().pincode, Qt::Key_Escape);
            if (openings > 3)
                fpin().reject(); // stop a loop of openings, so the test can report it
        });
        poll.start();
        QTest::keyClick(list, Qt::Key_Down);
        QTest::qWait(200);
        poll.stop();

        QCOMPARE(openings, 1);
        QVERIFY(!fpin().isVisible());
        QCOMPARE(list->ItemIndex(), two);
        QCOMPARE(list->currentIndex().row(), two);
        QCOMPARE(fileName_, QStringLiteral("udp://@239.0.0.2:1234"));
        // The next key goes on from the channel chosen, as a person expects.
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(list->ItemIndex(), one);
    }

    // The dialog's clear button lies over the list's column: a click on it is
    // no press in the list, and the list stays held while the dialog is up.
    void aClickInTheDialogKeepsTheListHeld()
    {
        bool overList = false;
        int held = 0;
        QVERIFY(choose(adult, [&] {
            QToolButton* clear = fpin().ClearEditButton1;
            const QPoint global = clear->mapToGlobal(clear->rect().center());
            TPLListBox* list = form().ui.pl;
            overList = list->rect().contains(list->mapFromGlobal(global));
            const QPoint local = fpin().windowHandle()->mapFromGlobal(global);
            QTest::mousePress(fpin().windowHandle(), Qt::LeftButton, {}, local);
            QTest::mouseRelease(fpin().windowHandle(), Qt::LeftButton, {}, local);
            held = pl_desctop_;
            fpin().reject();
        }));
        QVERIFY(overList);
        QCOMPARE(held, -1);
    }

    // The tick judges the channel that plays, not where a reload left the
    // table's cursor (on its last record, here an adult one).
    void theTickJudgesThePlayingChannel_data()
    {
        QTest::addColumn<int>("playing");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("kept");
        QTest::newRow("reload") << two << "reload" << false;
        QTest::newRow("relay switched on") << two << "relay" << false;
        QTest::newRow("reload cut short") << two << "failed reload" << false;
        QTest::newRow("reload, then docking") << two << "reload, dock" << false;
        QTest::newRow("reload, then undocking") << two << "reload, undock" << false;
        QTest::newRow("player closed") << adult << "close player" << false;
        QTest::newRow("adult channel, reload") << adult << "reload" << true;
    }
    void theTickJudgesThePlayingChannel()
    {
        QFETCH(int, playing);
        QFETCH(QString, path);
        QFETCH(bool, kept);
        server->answer(accepted);
        QVERIFY(choose(adult, [&] {
            typePin("4321");
            pressOk();
        }));
        if (playing != adult)
            QVERIFY(!choose(playing));

        server->answer(channelList);
        if (path.startsWith("reload"))
            form().загр_плейлистClick();
        if (path == "relay")
            form().проксиClick();
        if (path == "failed reload") {
            server->answer(cutShortList);
            form().загр_плейлистClick();
            QCOMPARE(program->dialogs.messages.value(0), QStringLiteral("Error loading: playlist"));
        }
        if (path.endsWith("undock"))
            form().отвязатьClick();
        else if (path.endsWith("dock"))
            form().окноClick();
        if (path == "close player")
            program->fvlc.close();
        QVERIFY(!fpin().isVisible());

        fpin().Timer1Timer();
        QCOMPARE(fpin().heldPin().isEmpty(), !kept);
        QCOMPARE(fpin().Timer1->isActive(), kept);
    }

    void theTimerRunsOnlyWhileAPinIsHeld()
    {
        // With no PIN held, channels leave the timer alone.
        QVERIFY(!choose(one));
        QVERIFY(!choose(two));
        QVERIFY(!fpin().Timer1->isActive());
    }
};

QTEST_MAIN(TestPinDialog)
#include "tst_pindialog.moc"
