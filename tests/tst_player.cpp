// The player window against a fake media library that records every call:
// the order of a start, what is released and when, the volume slider, the
// guards, and choosing channels in the list.

#include "channels/TPLListBox.h"
#include "channels/TPLListBoxItem.h"
#include "player/BusyIndicator.h"
#include "player/StreamOptions.h"
#include "support/AnswerServer.h"
#include "support/FakeLibrary.h"
#include "support/ProgramFixture.h"

#include <QLabel>
#include <QLibrary>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>
#include <dlfcn.h>

namespace {

const QByteArray one = "udp://@239.0.0.1:1234";
const QByteArray two = "udp://@239.0.0.2:1234";

// The option calls that follow the making of media m<n>.
QStringList optionCalls(int media)
{
    QStringList calls;
    for (const QByteArray& option : defaultStreamOptions())
        calls << QStringLiteral("libvlc_media_add_option m%1 %2").arg(media).arg(QString::fromLatin1(option));
    return calls;
}

} // namespace

class TestPlayer : public QObject {
    Q_OBJECT

    std::unique_ptr<AnswerServer> server;
    std::unique_ptr<ProgramFixture> program;
    FakeLibrary fake;

    QString xid() const { return QString::number(program->fvlc.winId()); }

private slots:
    void init()
    {
        fileName_.clear();
        vlcPlayFlg = false;
        qunsetenv("QUORVANE_MEDIA_OPTIONS");
        server = std::make_unique<AnswerServer>();
        server->answer(
            R"({"result":[[{"no":1,"id":1,"icon":"","name":"One","host":"239.0.0.1","port":1234,"pincode":""},
            {"no":2,"id":2,"icon":"","name":"Two","host":"239.0.0.2","port":1234,"pincode":""},
            {"no":3,"id":3,"icon":"","name":"One","host":"239.0.0.3","port":1234,"pincode":""},
            {"no":4,"id":4,"icon":"","name":"Adult","host":"239.0.0.4","port":1234,"pincode":"1"}]]})");
        program = std::make_unique<ProgramFixture>(server->url());
        program->setLibraryFolder(FAKEVLC_FULL_DIR);
        program->stopAutoHide();
        program->form.show();
        QVERIFY(QTest::qWaitForWindowActive(&program->form));
        QTRY_COMPARE(program->form.ui.pl->Count(), 4);
        QTRY_COMPARE(program->form.plWidth(), TForm1::plOpenWidth); // the list has slid open
        QVERIFY(VLCLibraryReady());
        fake.reset();
    }
    void cleanup()
    {
        program->fvlc.PlayerDone();
        program.reset();
        server.reset();
    }

    void startUpLoadsTheLibraryAndDocksThePlayer()
    {
        QVERIFY(program->dialogs.messages.isEmpty());
        QVERIFY(program->dialogs.boxes.isEmpty());
        QCOMPARE(program->fvlc.parentWidget(), program->form.clientArea());
        // Docked with a 2-pixel frame, then fitted to the video area as the
        // list slides open.
        QTRY_COMPARE(program->form.plWidth(), TForm1::plOpenWidth);
        QCOMPARE(program->fvlc.geometry(), QRect(0, 0, 378, 375));
        QVERIFY(!program->fvlc.isVisible());
    }

    void aStartRunsInOrder()
    {
        program->fvlc.PlayerPlay(one, "");
        QCOMPARE(fake.log(), QStringList({"libvlc_new 0", "libvlc_media_new_location i1 " + one}) +
                                 optionCalls(1) +
                                 QStringList({
                                     "libvlc_media_player_new_from_media m1",
                                     "libvlc_video_set_mouse_input p1 0",
                                     "libvlc_video_set_key_input p1 0",
                                     "libvlc_media_release m1",
                                     "libvlc_media_player_set_xwindow p1 " + xid(),
                                     "libvlc_media_player_play p1",
                                     "libvlc_audio_get_volume p1",
                                     "libvlc_audio_set_volume p1 100",
                                 }));
        QVERIFY(program->fvlc.isVisible());
        QCOMPARE(program->form.ui.TrackBar1->value(), 100);
        QCOMPARE(program->form.ui.status1->text(), QStringLiteral("Воспроизводим поток:"));
        QCOMPARE(program->form.ui.status2->text(), QString::fromLatin1(one));

        // The previous player stops and goes; the run's instance makes the
        // next one. A new instance for each change would cost time and leave
        // memory behind.
        const auto second = fake.log().size();
        program->fvlc.PlayerPlay(two, "");
        QCOMPARE(fake.log().mid(second, 3 + optionCalls(2).size()),
                 QStringList({"libvlc_media_player_stop p1", "libvlc_media_player_release p1",
                              "libvlc_media_new_location i1 " + two}) +
                     optionCalls(2));
        program->fvlc.PlayerPlay(one, "");
        QCOMPARE(fake.log().filter("libvlc_new").size(), 1);
        QCOMPARE(fake.log().filter("libvlc_release").size(), 0);
        QCOMPARE(fake.alive("instance"), 1);
        QCOMPARE(fake.alive("player"), 1);
        QCOMPARE(fake.alive("media"), 0);
    }

    void mediaOptionsCanBeReplacedForMeasurements()
    {
        qputenv("QUORVANE_MEDIA_OPTIONS", " :network-caching=1000  :clock-jitter=0 ");
        program->fvlc.PlayerPlay(one, "");
        qunsetenv("QUORVANE_MEDIA_OPTIONS");
        QCOMPARE(fake.log().filter("libvlc_media_add_option"),
                 QStringList({"libvlc_media_add_option m1 :network-caching=1000",
                              "libvlc_media_add_option m1 :clock-jitter=0"}));
    }

    void theBusyIndicatorTurnsUntilThePictureMoves()
    {
        TFvlc& fvlc = program->fvlc;
        auto busy = [&] { return fvlc.AniIndicator2 && fvlc.AniIndicator2->isVisible(); };
        fvlc.PlayerPlay(one, "");
        QVERIFY(busy());
        QTest::qWait(200); // no picture yet: still turning
        QVERIFY(busy());
        // The first picture: from then on nothing of the window's own is
        // painted over it, but the indicator, a window above it, turns on
        // while the picture stands still.
        fake.setVideoOutputs(1);
        fake.setDisplayedPictures(2);
        QTRY_VERIFY(!fvlc.updatesEnabled());
        QTest::qWait(200);
        QVERIFY(busy());
        QCOMPARE(fvlc.AniIndicator2->parent(), fvlc.windowHandle());
        QCOMPARE(fvlc.AniIndicator2->geometry().center(), fvlc.rect().center());
        fake.setDisplayedPictures(3);
        QTRY_VERIFY(!busy());

        // Each new stream shows it again until its own picture moves.
        fake.setVideoOutputs(0);
        fake.setDisplayedPictures(0);
        fvlc.PlayerPlay(two, "");
        QVERIFY(busy());
        QVERIFY(fvlc.updatesEnabled());
        fake.setVideoOutputs(1);
        fake.setDisplayedPictures(40);
        QTRY_VERIFY(!busy());

        // A start that fails does not leave it turning.
        fake.setVideoOutputs(0);
        fake.setDisplayedPictures(0);
        fake.fail("libvlc_media_player_new_from_media");
        fvlc.PlayerPlay(one, "");
        QVERIFY(!busy());
    }

    void theBusyIndicatorFollowsTheWindowThroughDocking()
    {
        TFvlc& fvlc = program->fvlc;
        fvlc.PlayerPlay(one, "");
        fake.setVideoOutputs(1);
        fake.setDisplayedPictures(1);
        QTRY_VERIFY(!fvlc.updatesEnabled());
        QVERIFY(fvlc.AniIndicator2 && fvlc.AniIndicator2->isVisible());
        // Undocked over the still first picture, the player's window is a
        // native window anew; the indicator turns in it until the picture moves.
        fvlc.undock();
        QTRY_VERIFY(fvlc.AniIndicator2 && fvlc.AniIndicator2->parent() == fvlc.windowHandle());
        QVERIFY(fvlc.AniIndicator2->isVisible());
        QCOMPARE(fvlc.AniIndicator2->geometry().center(), fvlc.rect().center());
        fake.setDisplayedPictures(3);
        QTRY_VERIFY(!fvlc.AniIndicator2->isVisible());
    }

    void thePlayingAddressIsNotRestarted()
    {
        program->fvlc.PlayerPlay(one, "");
        fake.reset();
        program->fvlc.PlayerPlay(one, "");
        QCOMPARE(fake.log(), QStringList());
        QCOMPARE(program->form.ui.status1->text(), QStringLiteral("Открываем поток:"));
        // Once the window's address is forgotten, the same channel starts in full.
        fileName_.clear();
        program->fvlc.PlayerPlay(one, "");
        QVERIFY(fake.log().contains("libvlc_media_player_play p1"));
    }

    void volumeFollowsThePlayer_data()
    {
        QTest::addColumn<int>("reported");
        QTest::addColumn<int>("slider");
        QTest::addColumn<QString>("sentBack");
        QTest::newRow("in range") << 64 << 64 << "libvlc_audio_set_volume p1 64";
        QTest::newRow("above the range") << 150 << 100 << "libvlc_audio_set_volume p1 100";
        QTest::newRow("unchanged slider sends nothing") << 0 << 0 << "";
        QTest::newRow("not yet known leaves the slider") << -1 << 0 << "";
    }
    void volumeFollowsThePlayer()
    {
        QFETCH(int, reported);
        QFETCH(int, slider);
        QFETCH(QString, sentBack);
        fake.setVolume(reported);
        program->fvlc.PlayerPlay(one, "");
        QCOMPARE(program->form.ui.TrackBar1->value(), slider);
        const QStringList sets = fake.log().filter("libvlc_audio_set_volume");
        QCOMPARE(sets, sentBack.isEmpty() ? QStringList() : QStringList{sentBack});

        // Moving the slider sets the player's volume.
        program->form.ui.TrackBar1->setValue(37);
        QCOMPARE(fake.log().last(), QStringLiteral("libvlc_audio_set_volume p1 37"));
    }

    void aVolumeKnownOnlyLaterReachesTheSlider()
    {
        fake.setVolume(-1);
        program->fvlc.PlayerPlay(one, "");
        QCOMPARE(program->form.ui.TrackBar1->value(), 0);
        fake.setVolume(80);
        QTRY_COMPARE(program->form.ui.TrackBar1->value(), 80);

        // Moved by the user meanwhile, the slider's value is what the player gets.
        fake.setVolume(-1);
        program->fvlc.PlayerPlay(two, "");
        program->form.ui.TrackBar1->setValue(30); // sent at once, and lost by the player
        fake.setVolume(80);
        QTRY_COMPARE(fake.log().filter("libvlc_audio_set_volume p2 30").size(), 2);
        QTest::qWait(300);
        QCOMPARE(program->form.ui.TrackBar1->value(), 30);
    }

    void closingThePlayerWindowUnloadsTheLibrary()
    {
        program->fvlc.PlayerPlay(one, "");
        fake.reset();
        // The library's own log goes with it; this file stays.
        QTemporaryDir dir;
        const QString logFile = dir.filePath("calls.log");
        qputenv("FAKEVLC_LOG_FILE", logFile.toLocal8Bit());
        program->fvlc.close();
        qunsetenv("FAKEVLC_LOG_FILE");
        QFile file(logFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts),
                 QStringList(
                     {"libvlc_media_player_stop p1", "libvlc_media_player_release p1", "libvlc_release i1"}));
        QVERIFY(!program->fvlc.isVisible());
        QVERIFY(!VLCLibraryReady());
        QVERIFY(vlcLib == nullptr);
        const QByteArray path = QByteArray(FAKEVLC_FULL_DIR) + "/libvlc.so.5";
        QVERIFY2(dlopen(path.constData(), RTLD_NOW | RTLD_NOLOAD) == nullptr, "libvlc still loaded");

        // Afterwards nothing can be played, and the program says so.
        program->fvlc.PlayerPlay(two, "");
        QVERIFY(program->form.ui.status1->text().startsWith("Невозможно воспроизвести"));
        program->form.ui.TrackBar1->setValue(12); // no player to send it to; no crash
    }

    void aLibraryThatMakesNothingIsReported_data()
    {
        QTest::addColumn<QByteArray>("creator");
        QTest::newRow("no instance") << QByteArray("libvlc_new");
        QTest::newRow("no media") << QByteArray("libvlc_media_new_location");
        QTest::newRow("no player") << QByteArray("libvlc_media_player_new_from_media");
    }
    void aLibraryThatMakesNothingIsReported()
    {
        QFETCH(QByteArray, creator);
        fake.fail(creator.constData());
        program->fvlc.PlayerPlay(one, "");
        QVERIFY(program->form.ui.status1->text().startsWith("Невозможно воспроизвести"));
        QCOMPARE(program->form.ui.status2->text(), QString::fromLatin1(one));
        QCOMPARE(fake.alive("media") + fake.alive("player"), 0);
        // The run's instance stays, once made, for the next start.
        QCOMPARE(fake.alive("instance"), creator == "libvlc_new" ? 0 : 1);
        // The same channel is tried again once the library works.
        fake.reset();
        program->fvlc.PlayerPlay(one, "");
        QVERIFY(fake.log().contains("libvlc_media_player_play p1"));
    }

    void adultChannelsAreGated()
    {
        // The PIN dialog is modal: what the gate left is looked at while it is
        // up, and then it is cancelled.
        QStringList calls{"not asked"};
        bool playerShown = true;
        QString status;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            if (!program->fpin.isVisible())
                return;
            poll.stop();
            calls = fake.log();
            playerShown = program->fvlc.isVisible();
            status = program->form.ui.status1->text();
            program->fpin.reject();
        });
        poll.start(5);
        program->fvlc.PlayerPlay("udp://@239.0.0.4:1234", "1");
        QCOMPARE(calls, QStringList());
        QVERIFY(!playerShown);
        QCOMPARE(status, QStringLiteral("Канал 18+"));
    }

    void choosingChannels()
    {
        TForm1& form = program->form;
        form.ui.pl->SetItemIndex(1);
        QCOMPARE(form.windowTitle(), QStringLiteral("Two"));
        QCOMPARE(fileName_, QStringLiteral("udp://@239.0.0.2:1234"));
        QCOMPARE(plBack, 0);
        QCOMPARE(plBack_, 1);

        // Two channels share a title: either item plays the first of them.
        form.ui.pl->SetItemIndex(2);
        QCOMPARE(form.windowTitle(), QStringLiteral("One"));
        QCOMPARE(fileName_, QStringLiteral("udp://@239.0.0.1:1234"));
        QCOMPARE(plBack, 1);
        QCOMPARE(plBack_, 2);

        // A cleared selection changes nothing.
        form.ui.pl->SetItemIndex(-1);
        QCOMPARE(plBack, 1);
        QCOMPARE(plBack_, 2);
        QCOMPARE(form.windowTitle(), QStringLiteral("One"));

        // A click on a list item chooses it.
        const QRect item = form.ui.pl->visualRect(form.ui.pl->model()->index(1, 0));
        QTest::mouseClick(form.ui.pl->viewport(), Qt::LeftButton, {}, item.center());
        QTRY_COMPARE(form.ui.pl->ItemIndex(), 1); // touch scrolling hands a click on a moment later
        QCOMPARE(form.windowTitle(), QStringLiteral("Two"));
    }

    void aChoiceMadeWhileAStartWaitsWins()
    {
        // The start lets waiting events run before it goes on; a newer choice
        // handled meanwhile must not be undone by the older start.
        TForm1& form = program->form;
        QTimer::singleShot(0, &form, [&] { form.ui.pl->SetItemIndex(1); });
        form.ui.pl->SetItemIndex(0);
        QCOMPARE(fileName_, QStringLiteral("udp://@239.0.0.2:1234"));
        QCOMPARE(fake.log().filter("libvlc_media_new_location").size(), 1);
        QCOMPARE(fake.alive("player"), 1);
        QCOMPARE(form.windowTitle(), QStringLiteral("Two"));
        QCOMPARE(form.ui.status2->text(), QStringLiteral("udp://@239.0.0.2:1234"));
    }

    void altKeyFromTheUndockedPlayerWindow()
    {
        TFvlc& player = program->fvlc;
        player.setParent(nullptr, Qt::Window | Qt::FramelessWindowHint);
        player.show();
        player.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&player));
        QTest::keyPress(&player, Qt::Key_Alt);
        QVERIFY(program->form.menuBar()->isVisible());
        QTest::keyPress(&player, Qt::Key_Alt);
        QVERIFY(program->form.menuBar()->isHidden());
    }
};

QTEST_MAIN(TestPlayer)
#include "tst_player.moc"
