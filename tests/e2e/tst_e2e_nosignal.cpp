// The real program when a channel has no signal: the source stops and comes
// back carrying another colour, a group that carries nothing, a relay that is
// killed and started again or stops sending on an open connection, the
// service down at start and up later. The
// viewer is told "Нет сигнала" over the picture and the picture returns by
// itself. A radio channel (sound alone) shows its name, and nothing turns,
// also on a machine without a sound device, where the library decodes the
// sound but has nowhere to play it. Runs inside a network namespace of its
// own (in-netns.sh), so the multicast stays there; the relay listens on
// 127.0.0.1:8080 in it.

#include "E2EHarness.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QMetaObject>
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QUdpSocket>

namespace {

constexpr int tolerance = 60;
constexpr double shownShare = 0.25;
// The box "Нет сигнала" is drawn in, over the picture.
const QColor noSignalBox(0x10, 0x10, 0x10);

QList<E2EChannel> channels()
{
    return {
        {1, QStringLiteral("Красный канал"), QColor(0xE0, 0x20, 0x20), QStringLiteral("239.255.43.1"), 5101},
        {2, QStringLiteral("Пустой канал"), QColor(0x20, 0xC0, 0x20), QStringLiteral("239.255.43.2"), 5102},
        {3, QStringLiteral("Радио"), QColor(0x20, 0x40, 0xE0), QStringLiteral("239.255.43.3"), 5103},
    };
}

// A relay in the manner of udpxy on its own thread: "GET /udp/<group>:<port>"
// is answered with the group's datagrams as one endless body. It can be
// killed (its port closed, every connection cut) and started again, or stop
// sending on the connections it has while keeping them open (a relay that
// lost its join), as new ones are served.
class UdpRelay {
public:
    explicit UdpRelay(quint16 port) : m_port(port)
    {
        m_thread.start();
        m_context.moveToThread(&m_thread);
    }
    ~UdpRelay()
    {
        kill();
        m_thread.quit();
        m_thread.wait();
    }
    bool start()
    {
        bool listening = false;
        QMetaObject::invokeMethod(
            &m_context,
            [&] {
                m_server = new QTcpServer(&m_context);
                listening = m_server->listen(QHostAddress::LocalHost, m_port);
                QObject::connect(m_server, &QTcpServer::newConnection, &m_context, [this] {
                    while (QTcpSocket* socket = m_server->nextPendingConnection())
                        serve(socket);
                });
            },
            Qt::BlockingQueuedConnection);
        return listening;
    }
    void kill()
    {
        QMetaObject::invokeMethod(
            &m_context,
            [&] {
                delete m_server;
                m_server = nullptr;
                for (QTcpSocket* socket : m_context.findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly))
                    socket->abort();
            },
            Qt::BlockingQueuedConnection);
    }
    void stallOpenConnections()
    {
        QMetaObject::invokeMethod(
            &m_context,
            [&] {
                for (QTcpSocket* socket : m_context.findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly))
                    socket->setProperty("stalled", true);
            },
            Qt::BlockingQueuedConnection);
    }
    int connections() const { return m_connections.loadAcquire(); }

private:
    void serve(QTcpSocket* socket)
    {
        socket->setParent(&m_context);
        m_connections.fetchAndAddRelease(1);
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
            if (socket->property("answered").toBool() || !socket->canReadLine()) {
                socket->readAll();
                return;
            }
            socket->setProperty("answered", true);
            const QList<QByteArray> request = socket->readLine().split(' ');
            const QByteArray path = request.value(1);
            const QList<QByteArray> group = path.mid(5).split(':');
            if (!path.startsWith("/udp/") || group.size() != 2) {
                socket->write("HTTP/1.0 404 Not Found\r\n\r\n");
                socket->disconnectFromHost();
                return;
            }
            auto* udp = new QUdpSocket(socket);
            udp->bind(QHostAddress::AnyIPv4, group.at(1).toUShort(),
                      QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint);
            udp->joinMulticastGroup(QHostAddress(QString::fromLatin1(group.at(0))));
            socket->write("HTTP/1.0 200 OK\r\nContent-Type: video/mp2t\r\n\r\n");
            QObject::connect(udp, &QUdpSocket::readyRead, socket, [udp, socket] {
                const bool stalled = socket->property("stalled").toBool();
                while (udp->hasPendingDatagrams()) {
                    const QByteArray datagram = udp->receiveDatagram().data();
                    if (!stalled)
                        socket->write(datagram);
                }
            });
        });
    }

    quint16 m_port;
    QThread m_thread;
    QObject m_context;
    QTcpServer* m_server = nullptr;
    QAtomicInt m_connections;
};

} // namespace

class TestE2ENoSignal : public QObject {
    Q_OBJECT

    std::unique_ptr<E2EHarness> harness;

    // The picture of a channel fills the video area.
    bool showing(const QColor& colour) const
    {
        return E2EHarness::colourShare(harness->screenshot(), harness->videoRect(), colour, tolerance) >=
               shownShare;
    }
    // The middle of the video area, where "Нет сигнала" is drawn.
    QRect middle() const
    {
        // Inside the box whether the control panel is open or has slid away,
        // which moves the video area's middle down by 25 pixels.
        const QRect video = harness->videoRect();
        return QRect(video.center() + QPoint(-50, 5), QSize(100, 30));
    }
    bool noSignalShown() const
    {
        const QImage shot = harness->screenshot();
        // The dark box with light letters in it.
        return E2EHarness::colourShare(shot, middle(), noSignalBox, 12) >= 0.4 &&
               E2EHarness::inkCount(shot, middle()) > 40;
    }
    // How wide the dark box of the text over the picture is, in pixels, along
    // the middle of the video area: a channel's short name against "Нет сигнала".
    int textBoxWidth() const
    {
        const QImage shot = harness->screenshot();
        const QRect video = harness->videoRect();
        return E2EHarness::colourCount(shot, QRect(video.left(), middle().center().y(), video.width(), 1),
                                       noSignalBox, 12);
    }
    // Launches a stream of colour to channel's address; returns its id.
    int stream(const E2EChannel& channel, const QColor& colour)
    {
        E2EChannel c = channel;
        c.colour = colour;
        return harness->launchOnDisplay(QStringLiteral("ffmpeg-%1-%2").arg(c.no).arg(colour.name().mid(1)),
                                        QStringLiteral("ffmpeg"), E2EHarness::streamArguments(c));
    }
    bool chooseRow(int row)
    {
        if (!harness->keepListOpen())
            return false;
        QTest::qWait(1500); // the list slides in
        return harness->click(harness->listItemPoint(row));
    }
    // Milliseconds until predicate holds, or -1 after timeoutMs.
    static qint64 timeUntil(const std::function<bool()>& predicate, int timeoutMs)
    {
        QElapsedTimer since;
        since.start();
        return E2EHarness::waitUntil(predicate, timeoutMs, 20) ? since.elapsed() : -1;
    }
    bool startProgramWithoutStreams()
    {
        return harness->startDisplay() && harness->startService() && harness->startProgram() &&
               harness->waitForMainWindow();
    }

private slots:
    void initTestCase()
    {
        if (QString why; !E2EHarness::inTestNamespace(&why))
            QSKIP(qPrintable(why + QStringLiteral(": the test streams are multicast")));
    }
    void init() { harness = std::make_unique<E2EHarness>(channels()); }
    void cleanup()
    {
        if (QTest::currentTestFailed())
            harness->keepEvidence(QStringLiteral("failed"));
        harness.reset();
    }

    void theSourceStopsAndComesBackInAnotherColour()
    {
        const E2EChannel red = harness->channels().at(0);
        const QColor blue(0x20, 0x40, 0xE0);
        QVERIFY2(startProgramWithoutStreams(), qPrintable(harness->error()));
        const int first = stream(red, red.colour);
        QVERIFY(chooseRow(0));
        QVERIFY2(E2EHarness::waitUntil([&] { return showing(red.colour); }, 20000),
                 "the picture did not come");
        QVERIFY(!noSignalShown());

        harness->stopOnDisplay(first);
        const qint64 told = timeUntil([&] { return noSignalShown(); }, 15000);
        QVERIFY2(told >= 0, "the stream stopped and nothing said so");
        qInfo("stream stopped: \"Нет сигнала\" %lld ms later", told);
        // Over the last picture, which stays around the box.
        QVERIFY(showing(red.colour));
        harness->keepEvidence(QStringLiteral("no-signal-over-the-picture"));

        stream(red, blue);
        const qint64 back = timeUntil([&] { return showing(blue) && !noSignalShown(); }, 20000);
        QVERIFY2(back >= 0, "the picture did not come back when the stream did");
        qInfo("stream back: its picture %lld ms later", back);
        QCOMPARE(harness->windowTitle(), red.name);
    }

    void aGroupThatCarriesNothing()
    {
        const E2EChannel red = harness->channels().at(0);
        QVERIFY2(startProgramWithoutStreams(), qPrintable(harness->error()));
        stream(red, red.colour);
        QVERIFY(chooseRow(0));
        QVERIFY(E2EHarness::waitUntil([&] { return showing(red.colour); }, 20000));

        QVERIFY(chooseRow(1));
        const qint64 told = timeUntil([&] { return noSignalShown(); }, 15000);
        QVERIFY2(told >= 0, "a channel without data did not say so");
        qInfo("a group that carries nothing: \"Нет сигнала\" %lld ms after the click", told);
        // Over black: the channel before has gone, and nothing turns.
        const QImage shot = harness->screenshot();
        QVERIFY(E2EHarness::colourShare(shot, harness->videoRect(), red.colour, tolerance) < 0.02);
        harness->keepEvidence(QStringLiteral("no-signal-over-black"));
        QTest::qWait(3000);
        QVERIFY(noSignalShown());
        QVERIFY(harness->programRunning());
    }

    // The program started, relay mode on through the relay it offers
    // (127.0.0.1:8080), and the first channel playing through it.
    bool playThroughRelay(const E2EChannel& channel)
    {
        if (!startProgramWithoutStreams())
            return false;
        stream(channel, channel.colour);
        if (!harness->key(QStringLiteral("alt")))
            return false;
        QTest::qWait(300);
        if (!harness->click(harness->clientRect().topLeft() + QPoint(20, 10)))
            return false;
        QTest::qWait(300);
        if (!harness->key(QStringLiteral("Down")) || !harness->key(QStringLiteral("Down")) ||
            !harness->key(QStringLiteral("Return")))
            return false;
        if (!E2EHarness::waitUntil([&] { return !harness->otherWindows().isEmpty(); }, 10000) ||
            !harness->key(QStringLiteral("Return"), harness->otherWindows().first()) ||
            !E2EHarness::waitUntil([&] { return harness->otherWindows().isEmpty(); }, 10000) ||
            !harness->key(QStringLiteral("alt")))
            return false;
        return chooseRow(0) && E2EHarness::waitUntil([&] { return showing(channel.colour); }, 20000);
    }

    void theRelayIsKilledAndStartedAgain()
    {
        const E2EChannel red = harness->channels().at(0);
        UdpRelay relay(8080);
        QVERIFY(relay.start());
        QVERIFY2(playThroughRelay(red), "the relayed picture did not come");

        relay.kill();
        const qint64 told = timeUntil([&] { return noSignalShown(); }, 15000);
        QVERIFY2(told >= 0, "the relay went and nothing said so");
        qInfo("relay killed: \"Нет сигнала\" %lld ms later", told);
        QTest::qWait(8000); // a few tries against the dead relay
        QVERIFY(noSignalShown());

        QVERIFY(relay.start());
        const qint64 back = timeUntil([&] { return showing(red.colour) && !noSignalShown(); }, 45000);
        QVERIFY2(back >= 0, "the picture did not come back through the relay");
        qInfo("relay back after 8 s away: its picture %lld ms later", back);
    }

    // The relay keeps the connection open and sends nothing more on it; a new
    // connection would bring the picture.
    void theRelayStopsSendingOnAnOpenConnection()
    {
        const E2EChannel red = harness->channels().at(0);
        UdpRelay relay(8080);
        QVERIFY(relay.start());
        QVERIFY2(playThroughRelay(red), "the relayed picture did not come");
        const int connections = relay.connections();

        relay.stallOpenConnections();
        const qint64 told = timeUntil([&] { return noSignalShown(); }, 15000);
        QVERIFY2(told >= 0, "the relay stopped sending and nothing said so");
        qInfo("relay silent: \"Нет сигнала\" %lld ms later", told);
        const qint64 back = timeUntil([&] { return showing(red.colour) && !noSignalShown(); }, 20000);
        QVERIFY2(back >= 0, "the relayed stream was not opened again");
        qInfo("opened again: its picture %lld ms after \"Нет сигнала\"", back);
        QCOMPARE(relay.connections(), connections + 1);
    }

    void aRadioChannelShowsItsNameOnceItsSoundPlays()
    {
        const E2EChannel radio = harness->channels().at(2);
        QVERIFY2(startProgramWithoutStreams(), qPrintable(harness->error()));
        // Sound alone, MPEG audio in MPEG-TS as a radio channel is sent.
        QVERIFY(harness->launchOnDisplay(
                    QStringLiteral("ffmpeg-radio"), QStringLiteral("ffmpeg"),
                    {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                     QStringLiteral("-re"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                     QStringLiteral("-i"), QStringLiteral("sine=frequency=440:sample_rate=48000"),
                     QStringLiteral("-c:a"), QStringLiteral("mp2"), QStringLiteral("-b:a"),
                     QStringLiteral("96k"), QStringLiteral("-f"), QStringLiteral("mpegts"),
                     QStringLiteral("udp://%1:%2?pkt_size=1316&ttl=1").arg(radio.host).arg(radio.port)}) >=
                0);
        QVERIFY(chooseRow(2));
        const qint64 named = timeUntil([&] { return noSignalShown() && textBoxWidth() > 0; }, 15000);
        QVERIFY2(named >= 0, "nothing was shown over the video area of a radio channel");
        qInfo("radio: its name %lld ms after the click", named);
        // The name's box is narrower than "Нет сигнала"'s would be, and stays.
        const int width = textBoxWidth();
        QVERIFY2(width < 150, qPrintable(QStringLiteral("a box %1 pixels wide").arg(width)));
        harness->keepEvidence(QStringLiteral("radio"));
        // Nothing turns: the video area stays as it is.
        const QRect video = harness->videoRect();
        const QImage before = harness->screenshot().copy(video);
        QTest::qWait(1000);
        QCOMPARE(harness->screenshot().copy(video), before);
        QCOMPARE(textBoxWidth(), width);
        QCOMPARE(harness->windowTitle(), radio.name);
    }

    void theServiceIsDownAtStartAndComesUpLater()
    {
        // A port nobody listens on yet, where the service comes up later.
        quint16 port = 0;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            port = probe.serverPort();
        }
        const QString url = QStringLiteral("http://127.0.0.1:%1/index.php").arg(port);
        harness->setServiceUrl(url);
        QVERIFY2(harness->startDisplay() && harness->startProgram() && harness->waitForMainWindow(),
                 qPrintable(harness->error()));
        // One message, which names the service.
        QVERIFY2(E2EHarness::waitUntil([&] { return !harness->otherWindows().isEmpty(); }, 15000),
                 "no message that the list did not come");
        QCOMPARE(harness->otherWindows().size(), 1);
        harness->keepEvidence(QStringLiteral("service-down"));

        // The service comes up while the message is still open: the list
        // fills behind it, without a click, and no second message comes.
        QVERIFY(harness->launchOnDisplay(
                    QStringLiteral("service-later"), QStringLiteral(QUORVANE_DEMO_SERVICE),
                    {QStringLiteral("--port"), QString::number(port), QStringLiteral("--channels"),
                     harness->workDir() + QStringLiteral("/channels.json")}) >= 0);
        const QRect firstRow = harness->listItemRect(0).adjusted(20, 10, -130, -10);
        const QColor colour = harness->channels().at(0).colour;
        QVERIFY(harness->keepListOpen());
        QVERIFY2(
            E2EHarness::waitUntil(
                [&] { return E2EHarness::colourCount(harness->screenshot(), firstRow, colour, 40) >= 300; },
                45000),
            "the list did not come by itself once the service was up");
        QVERIFY(harness->otherWindows().size() <= 1);
        harness->keepEvidence(QStringLiteral("service-up"));
    }
};

QTEST_GUILESS_MAIN(TestE2ENoSignal)
#include "tst_e2e_nosignal.moc"
