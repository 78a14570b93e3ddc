// A stream's signal, against the fake media library with a driven clock: "Нет
// сигнала" when nothing comes at the start or data stops, gone when it flows
// again; a relayed stream opened again with growing waits, whether the relay
// closes or stays connected and silent, which another channel, closing and
// docking end; an adult channel not restarted once its PIN is forgotten; a
// stream that cannot be opened told once; a radio channel's name in place of
// a picture.

#include "channels/TPLListBox.h"
#include "player/BusyIndicator.h"
#include "player/OverlayText.h"
#include "support/AnswerServer.h"
#include "support/FakeLibrary.h"
#include "support/ProgramFixture.h"
#include "support/StatusRecorder.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTcpServer>
#include <QtTest>

namespace {

const QByteArray udpOne = "udp://@239.0.0.1:1234";
const QByteArray udpTwo = "udp://@239.0.0.2:1234";

// VlcMediaStats' fields, by index.
constexpr int readBytes = 0;
constexpr int decodedVideo = 6;
constexpr int decodedAudio = 7;

// A loopback port on which nothing listens: a relay that is down.
int closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

QByteArray channelList()
{
    QByteArray list = "{\"result\":[[";
    list += "{\"no\":1,\"id\":1,\"icon\":\"\",\"name\":\"One\",\"host\":\"239.0.0.1\",\"port\":1234,"
            "\"pincode\":\"\"},";
    list += "{\"no\":2,\"id\":2,\"icon\":\"\",\"name\":\"Two\",\"host\":\"239.0.0.2\",\"port\":1234,"
            "\"pincode\":\"\"},";
    list += "{\"no\":3,\"id\":3,\"icon\":\"\",\"name\":\"Adult\",\"host\":\"239.0.0.3\",\"port\":1234,";
    list += "\"pincode\":\"1\"}]]}";
    return list;
}

} // namespace

class TestSignal : public QObject {
    Q_OBJECT

    std::unique_ptr<AnswerServer> server;
    std::unique_ptr<ProgramFixture> program;
    FakeLibrary fake;
    qint64 now = 0;

    QString status() const
    {
        return program->form.ui.status1->text() + QLatin1Char('|') + program->form.ui.status2->text();
    }
    bool textShown(const QString& text) const
    {
        const TFvlc& fvlc = program->fvlc;
        return fvlc.SignalText && fvlc.SignalText->isVisible() && fvlc.SignalText->text() == text;
    }
    bool textHidden() const { return !program->fvlc.SignalText || !program->fvlc.SignalText->isVisible(); }
    bool busy() const { return program->fvlc.AniIndicator2 && program->fvlc.AniIndicator2->isVisible(); }
    // The clock moves on by ms and the watch looks.
    void after(qint64 ms)
    {
        now += ms;
        program->fvlc.SignalTimerTimer();
    }
    int opened(const QString& address) const
    {
        return fake.log().filter(QStringLiteral("libvlc_media_new_location i1 ") + address).size();
    }
    // Relay mode on, through relay, and the list loaded again for it.
    void relayThrough(const QString& relay)
    {
        program->form.exchange().прокси_ = relay;
        program->form.ui.прокси->setChecked(true);
        program->form.загр_плейлистClick();
        QCOMPARE(program->form.ClientDataSet1.RecordCount(), 3);
    }
    // Chooses a list row and lets the relayed stream end at once, as when
    // nothing listens where the relay should be; returns its address.
    QString chooseFailingRelayed(int row)
    {
        fake.setState(VlcPlayerState::Error);
        program->form.ui.pl->SetItemIndex(row);
        after(0);
        return fileName_;
    }

private slots:
    void init()
    {
        fileName_.clear();
        vlcPlayFlg = false;
        now = 0;
        server = std::make_unique<AnswerServer>();
        server->answer(channelList());
        program = std::make_unique<ProgramFixture>(server->url());
        program->setLibraryFolder(FAKEVLC_FULL_DIR);
        program->stopAutoHide();
        program->form.show();
        QVERIFY(QTest::qWaitForWindowActive(&program->form));
        QTRY_COMPARE(program->form.ui.pl->Count(), 3);
        QVERIFY(VLCLibraryReady());
        fake.reset();
        program->fvlc.setClock([this] { return now; });
    }
    void cleanup()
    {
        program->fvlc.PlayerDone();
        program.reset();
        server.reset();
    }

    void noSignalIsToldAndGoesWhenDataFlows()
    {
        TFvlc& fvlc = program->fvlc;
        fvlc.PlayerPlay(udpOne, "");
        after(0);
        after(3900); // a start may take a while to bring data
        QCOMPARE(status(), "Воспроизводим поток:|" + udpOne);
        QVERIFY(busy());
        QVERIFY(textHidden());

        after(100);
        QCOMPARE(status(), "Нет сигнала:|" + udpOne);
        QVERIFY(textShown("Нет сигнала"));
        QVERIFY(!busy());

        fake.setStat(readBytes, 1316);
        after(250);
        QCOMPARE(status(), "Воспроизводим поток:|" + udpOne);
        QVERIFY(textHidden());

        // Data stops during playback: told sooner than at the start.
        after(1400);
        QVERIFY(textHidden());
        after(100);
        QCOMPARE(status(), "Нет сигнала:|" + udpOne);
        QVERIFY(textShown("Нет сигнала"));
        fake.setStat(readBytes, 2632);
        after(250);
        QVERIFY(textHidden());

        // UDP: the player is kept and watched, never opened again.
        after(60000);
        fake.setStat(readBytes, 5000);
        after(250);
        QCOMPARE(opened(udpOne), 1);
        QCOMPARE(fake.log().filter("libvlc_media_player_stop").size(), 0);
        QCOMPARE(fvlc.retryDueAt(), -1);
    }

    // A picture that comes only after "Нет сигнала" still stops the window's
    // own painting, which would blank it at the next repaint; nothing turns
    // meanwhile.
    void aLatePictureIsNotPaintedOver()
    {
        TFvlc& fvlc = program->fvlc;
        fvlc.PlayerPlay(udpOne, "");
        after(0);
        after(4000);
        QVERIFY(textShown("Нет сигнала"));
        QTest::qWait(120); // the picture probe looks on its own timer
        QVERIFY(!busy());
        QVERIFY(fvlc.updatesEnabled());

        fake.setVideoOutputs(1);
        fake.setDisplayedPictures(5);
        fake.setStat(readBytes, 1316);
        after(250);
        QVERIFY(textHidden());
        QTRY_VERIFY(!fvlc.updatesEnabled());
        QVERIFY(!busy());
    }

    void aRelayedStreamIsOpenedAgainWithGrowingWaits()
    {
        TFvlc& fvlc = program->fvlc;
        relayThrough(QStringLiteral("127.0.0.1:%1").arg(closedPort()));
        const QString address = chooseFailingRelayed(0);
        QVERIFY(address.startsWith("http://"));
        QCOMPARE(status(), "Нет сигнала:|" + address);
        QVERIFY(textShown("Нет сигнала"));

        // The relay refuses each try: the waits double up to 30 s.
        QList<qint64> waits;
        for (int i = 0; i < 8; ++i) {
            QTRY_VERIFY(fvlc.retryDueAt() >= 0);
            waits << fvlc.retryDueAt() - now;
            after(fvlc.retryDueAt() - now - 1);
            QCOMPARE(opened(address), i + 1);
            after(1);
            QCOMPARE(opened(address), i + 2);
            after(0);
        }
        QCOMPARE(waits, QList<qint64>({1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000}));
        // No retry leaves anything behind, and the status line stays.
        QCOMPARE(fake.alive("player"), 1);
        QCOMPARE(fake.alive("media"), 0);
        QCOMPARE(status(), "Нет сигнала:|" + address);

        // The relay is back: the picture's data flows, and all goes.
        QTRY_VERIFY(fvlc.retryDueAt() >= 0);
        fake.setState(VlcPlayerState::Playing);
        fake.setStat(readBytes, 1316);
        after(fvlc.retryDueAt() - now);
        after(250);
        QCOMPARE(status(), "Воспроизводим поток:|" + address);
        QVERIFY(textHidden());
    }

    // A relay that keeps the connection open and sends nothing (its source
    // gone, or its own join lost) is opened again after the same growing
    // waits; data that comes back on the open connection meanwhile ends them.
    void aRelayThatStaysConnectedButSilentIsOpenedAgain()
    {
        TFvlc& fvlc = program->fvlc;
        relayThrough(QStringLiteral("127.0.0.1:%1").arg(closedPort()));
        fake.setState(VlcPlayerState::Playing);
        program->form.ui.pl->SetItemIndex(0);
        const QString address = fileName_;
        fake.setStat(readBytes, 1316);
        after(0);
        after(250);
        QCOMPARE(status(), "Воспроизводим поток:|" + address);

        // Data stops; the connection stays.
        after(1500);
        QCOMPARE(status(), "Нет сигнала:|" + address);
        QCOMPARE(fvlc.retryDueAt() - now, 1000);
        // It comes back on the open connection as the wait ends.
        fake.setStat(readBytes, 2632);
        after(1000);
        QCOMPARE(status(), "Воспроизводим поток:|" + address);
        QCOMPARE(fvlc.retryDueAt(), -1);
        after(1000);
        QCOMPARE(opened(address), 1);

        // It stops again and stays away: opened again after each wait, which
        // grows; the new connection too brings nothing.
        fake.setStat(readBytes, 3948);
        after(250);
        after(1500);
        QCOMPARE(fvlc.retryDueAt() - now, 2000);
        after(1999);
        QCOMPARE(opened(address), 1);
        after(1);
        QCOMPARE(opened(address), 2);
        fake.setStat(readBytes, 0); // the new media's counters
        after(4000);
        QCOMPARE(status(), "Нет сигнала:|" + address);
        QCOMPARE(fvlc.retryDueAt() - now, 4000);
        after(4000);
        QCOMPARE(opened(address), 3);
        QCOMPARE(fake.alive("player"), 1);

        // The new connection brings data: all goes.
        fake.setStat(readBytes, 1316);
        after(250);
        QCOMPARE(status(), "Воспроизводим поток:|" + address);
        QVERIFY(textHidden());
        QCOMPARE(fvlc.retryDueAt(), -1);
    }

    // Only a picture that has played steadily for a while starts the waits
    // again from the shortest; a relay that sends a little and then closes
    // each time keeps them growing.
    void aLossAfterDataWaitsAccordingToHowLongItFlowed_data()
    {
        QTest::addColumn<int>("flowedMs");
        QTest::addColumn<int>("nextWait");
        QTest::newRow("a few bytes") << 250 << 2000;
        QTest::newRow("most of 10 s") << 9500 << 2000;
        QTest::newRow("10 s") << 10000 << 1000;
        QTest::newRow("a minute") << 60000 << 1000;
    }
    void aLossAfterDataWaitsAccordingToHowLongItFlowed()
    {
        QFETCH(int, flowedMs);
        QFETCH(int, nextWait);
        TFvlc& fvlc = program->fvlc;
        relayThrough(QStringLiteral("127.0.0.1:%1").arg(closedPort()));
        chooseFailingRelayed(0);
        QTRY_VERIFY(fvlc.retryDueAt() >= 0);
        QCOMPARE(fvlc.retryDueAt() - now, 1000);
        fake.setState(VlcPlayerState::Playing);
        after(fvlc.retryDueAt() - now);
        // Data arrives at every look for flowedMs, then the relay closes.
        for (int flowed = 0, bytes = 1316; flowed < flowedMs; flowed += 250, bytes += 1316) {
            fake.setStat(readBytes, bytes);
            after(flowed == 0 ? 0 : 250);
        }
        after(250);
        QVERIFY(textHidden());
        fake.setState(VlcPlayerState::Ended);
        after(0);
        QTRY_VERIFY(fvlc.retryDueAt() >= 0);
        QCOMPARE(fvlc.retryDueAt() - now, nextWait);
    }

    void retriesEndAtOnce_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("another channel") << "another channel";
        QTest::newRow("docking") << "docking";
        QTest::newRow("closing the player") << "closing";
    }
    void retriesEndAtOnce()
    {
        QFETCH(QString, how);
        TFvlc& fvlc = program->fvlc;
        relayThrough(QStringLiteral("127.0.0.1:%1").arg(closedPort()));
        chooseFailingRelayed(0);
        QTRY_VERIFY(fvlc.retryDueAt() >= 0);
        fake.setState(VlcPlayerState::Playing);
        if (how == "another channel")
            program->form.ui.pl->SetItemIndex(1);
        else if (how == "docking")
            program->form.окноClick();
        else
            fvlc.close();
        QCOMPARE(fvlc.retryDueAt(), -1);
        if (how == "closing") {
            after(60000); // the library is gone: nothing to call, nothing called
            QVERIFY(!VLCLibraryReady());
            return;
        }
        // Whatever plays now brings data, so that only a try left over from
        // before could open a stream again (the one before, or the one that
        // took its place).
        auto opens = [this] { return fake.log().filter(QStringLiteral("libvlc_media_new_location")).size(); };
        const qsizetype opensBefore = opens();
        for (int i = 1; i <= 10; ++i) {
            fake.setStat(readBytes, 1316 * i);
            after(30000);
        }
        QCOMPARE(opens(), opensBefore);
        QCOMPARE(fvlc.retryDueAt(), -1);
        QCOMPARE(fake.alive("player"), 1);
    }

    // A choice that waits for its PIN ends the tries of the channel before,
    // which plays on behind the dialog; cancelled, that channel is tried again.
    void noTriesWhileAnotherChannelAsksForItsPin_data()
    {
        QTest::addColumn<bool>("relayCloses");
        QTest::newRow("connected and silent") << false;
        QTest::newRow("closed") << true;
    }
    void noTriesWhileAnotherChannelAsksForItsPin()
    {
        QFETCH(bool, relayCloses);
        TFvlc& fvlc = program->fvlc;
        relayThrough(QStringLiteral("127.0.0.1:%1").arg(closedPort()));
        fake.setState(relayCloses ? VlcPlayerState::Error : VlcPlayerState::Playing);
        program->form.ui.pl->SetItemIndex(0);
        const QString address = fileName_;
        after(0);
        after(4000);
        QTRY_VERIFY(fvlc.retryDueAt() >= 0);
        QCOMPARE(status(), "Нет сигнала:|" + address);

        // The dialog is modal: five minutes pass while it is up, then it is
        // cancelled.
        qint64 dueWhileAsked = -1;
        int opensWhileAsked = 0;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            if (!program->fpin.isVisible())
                return;
            poll.stop();
            for (int i = 0; i < 10; ++i) {
                after(30000);
                QTest::qWait(20); // a probe of the relay would answer meanwhile
                dueWhileAsked = std::max(dueWhileAsked, fvlc.retryDueAt());
            }
            opensWhileAsked = opened(address);
            program->fpin.reject();
        });
        poll.start(5);
        program->form.ui.pl->SetItemIndex(2);
        QCOMPARE(opensWhileAsked, 1);
        QCOMPARE(dueWhileAsked, -1);
        QCOMPARE(program->form.ui.pl->ItemIndex(), 0);
        QTRY_VERIFY(fvlc.retryDueAt() >= 0);
        after(fvlc.retryDueAt() - now);
        QCOMPARE(opened(address), 2);
    }

    void anAdultChannelIsNotRestartedOnceItsPinIsForgotten()
    {
        TFvlc& fvlc = program->fvlc;
        relayThrough(QStringLiteral("127.0.0.1:%1").arg(closedPort()));
        program->fpin.pincode->setText(QStringLiteral("1234"));
        const QString address = chooseFailingRelayed(2);
        QTRY_VERIFY(fvlc.retryDueAt() >= 0);
        // While the PIN is held, the channel is tried again without the dialog.
        after(fvlc.retryDueAt() - now);
        QCOMPARE(opened(address), 2);
        QVERIFY(!program->fpin.isVisible());

        after(0);
        QTRY_VERIFY(fvlc.retryDueAt() >= 0);
        program->fpin.pincode->clear(); // forgotten
        after(fvlc.retryDueAt() - now);
        for (int i = 0; i < 10; ++i)
            after(30000);
        QCOMPARE(opened(address), 2);
        QVERIFY(!program->fpin.isVisible());
        QCOMPARE(fake.log().filter("libvlc_media_player_play").size(), 2);
    }

    void aStreamThatCannotBeOpenedIsToldOnce_data()
    {
        QTest::addColumn<bool>("relayAnswers404");
        QTest::addColumn<QString>("said");
        QTest::newRow("unknown scheme") << false << "Невозможно воспроизвести: поток не открывается";
        QTest::newRow("relay answers 404") << true << "Невозможно воспроизвести: прокси ответил 404 Status";
    }
    void aStreamThatCannotBeOpenedIsToldOnce()
    {
        QFETCH(bool, relayAnswers404);
        QFETCH(QString, said);
        AnswerServer relay;
        relay.answer("no such stream", 404, "text/plain");
        const QByteArray address = relayAnswers404 ? (relay.url("/udp/239.0.0.1:1234")).toLatin1()
                                                   : QByteArray("foo://239.0.0.1:1234");
        StatusRecorder statusLine;
        TFvlc& fvlc = program->fvlc;
        fake.setState(VlcPlayerState::Error);
        fvlc.PlayerPlay(address, "");
        after(0);
        QTRY_VERIFY(textShown("Поток не открывается"));
        for (int i = 0; i < 10; ++i)
            after(30000);
        QCOMPARE(statusLine.texts.filter(said).size(), 1);
        QCOMPARE(statusLine.texts.last(), said + "|" + QString::fromLatin1(address));
        QCOMPARE(opened(QString::fromLatin1(address)), 1);
        QCOMPARE(fvlc.retryDueAt(), -1);
        QVERIFY(!busy());
        QCOMPARE(relay.connections, relayAnswers404 ? 1 : 0);
        // Chosen again, it is tried again.
        fvlc.PlayerPlay(address, "");
        QCOMPARE(opened(QString::fromLatin1(address)), 2);
        QVERIFY(textHidden());
    }

    void aRadioChannelShowsItsNameOnceItsSoundPlays()
    {
        TFvlc& fvlc = program->fvlc;
        fvlc.setChannelName(QStringLiteral("Радио Один"));
        fvlc.PlayerPlay(udpOne, "");
        fake.setStat(decodedAudio, 10);
        after(0);
        after(1000);
        QVERIFY(busy());
        fake.setStat(decodedAudio, 60);
        after(500);
        QVERIFY(!busy());
        QVERIFY(textShown(QStringLiteral("Радио Один")));
        QCOMPARE(status(), "Воспроизводим поток:|" + udpOne);

        // A picture after all: the name goes.
        fake.setVideoOutputs(1);
        fake.setStat(decodedVideo, 5);
        fake.setStat(decodedAudio, 80);
        after(250);
        QVERIFY(textHidden());

        // The next channel has a picture from the start: no name over it.
        fake.setStat(decodedAudio, 0);
        fake.setStat(decodedVideo, 0);
        fvlc.setChannelName(QStringLiteral("Два"));
        fvlc.PlayerPlay(udpTwo, "");
        fake.setStat(decodedAudio, 10);
        fake.setStat(decodedVideo, 10);
        after(0);
        after(1000);
        fake.setStat(decodedAudio, 60);
        fake.setStat(decodedVideo, 60);
        after(1000);
        QVERIFY(textHidden());
    }
};

QTEST_MAIN(TestSignal)
#include "tst_signal.moc"
