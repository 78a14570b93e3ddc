// The request routine against real HTTP on loopback: the bytes it sends, and
// every way an answer can fail to come.

#include "channels/PlaylistAnswer.h"
#include "channels/SendHTTP.h"
#include "support/AnswerServer.h"

#include <QElapsedTimer>
#include <QtTest>

class TestSendHttp : public QObject {
    Q_OBJECT
private slots:
    void sendsTheExactRequest()
    {
        AnswerServer server;
        server.answer(R"({"result":[]})");
        QString received;
        SendHTTP(QString::fromLatin1(channelListRequestBody), server.url(), [&](const QString& a) {
            received = a;
            return true;
        });
        QCOMPARE(received, QStringLiteral(R"({"result":[]})"));
        QCOMPARE(server.requests.size(), 1);

        const QByteArray request = server.requests.first();
        const int split = request.indexOf("\r\n\r\n");
        const QList<QByteArray> lines = request.left(split).split('\n');
        QCOMPARE(lines.first().trimmed(), QByteArray("POST /index.php HTTP/1.1"));
        QMap<QByteArray, QByteArray> headers;
        for (const QByteArray& line : lines.mid(1)) {
            const int colon = line.indexOf(':');
            headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
        QCOMPARE(headers.value("content-type"), QByteArray("application/json"));
        QCOMPARE(headers.value("accept"),
                 QByteArray("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"));
        QCOMPARE(headers.value("user-agent"), QByteArray("Mozilla/3.0 (compatible; Indy Library)"));
        QCOMPARE(request.mid(split + 4), QByteArray(R"({"auth":{"ident":"Quorvane"},"req":{"channel":""}})"));
    }

    void decodesByTheDeclaredCharset_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("contentType");
        QTest::newRow("utf-8") << QString("Кино").toUtf8() << QByteArray("application/json; charset=utf-8");
        QTest::newRow("windows-1251")
            << QByteArray("\xca\xe8\xed\xee") << QByteArray("text/plain; charset=windows-1251");
        QTest::newRow("none declared") << QString("Кино").toUtf8() << QByteArray("application/json");
    }
    void decodesByTheDeclaredCharset()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, contentType);
        AnswerServer server;
        server.answer(bytes, 200, contentType);
        QString received;
        SendHTTP("{}", server.url(), [&](const QString& a) {
            received = a;
            return true;
        });
        QCOMPARE(received, QStringLiteral("Кино"));
    }

    void followsARedirectWithTheSameBody()
    {
        AnswerServer server;
        server.answer("redirected answer");
        server.mode = AnswerServer::Mode::Redirect;
        server.redirectTo = server.url("/moved.php").toLatin1();
        QString received;
        SendHTTP("{\"x\":1}", server.url(), [&](const QString& a) {
            received = a;
            return true;
        });
        QCOMPARE(received, QStringLiteral("redirected answer"));
        QCOMPARE(server.requests.size(), 2);
        QVERIFY(server.requests.at(1).startsWith("POST /moved.php"));
        QVERIFY(server.requests.at(1).endsWith("{\"x\":1}"));
    }

    void failuresRaiseAndSkipTheHandler_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("HTTP error status") << "500"
                                           << "HTTP/1.1 500";
        QTest::newRow("not found") << "404"
                                   << "HTTP/1.1 404";
        QTest::newRow("nobody listening") << "refused"
                                          << "refused";
        QTest::newRow("no answer within the read time-out") << "silent"
                                                            << "Read timed out.";
    }
    void failuresRaiseAndSkipTheHandler()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        auto server = std::make_unique<AnswerServer>();
        QString url = server->url();
        if (kind == "refused")
            server.reset(); // the port is closed now
        else if (kind == "silent")
            server->mode = AnswerServer::Mode::Silent;
        else
            server->answer("{}", kind.toInt());

        bool handled = false;
        QElapsedTimer clock;
        clock.start();
        try {
            SendHTTP("{}", url, [&](const QString&) {
                handled = true;
                return true;
            });
            QFAIL("no error raised");
        } catch (const TransportError& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(message, Qt::CaseInsensitive), e.what());
        }
        QVERIFY(!handled);
        if (kind == "silent") // gives up after the read time-out, not much sooner or later
            QVERIFY2(clock.elapsed() > 4000 && clock.elapsed() < 10000,
                     qPrintable(QString::number(clock.elapsed())));
    }

    // Last: once the application has been told to quit, event loops end at once.
    void aWaitEndedByQuittingIsNoAnswer()
    {
        AnswerServer server;
        server.mode = AnswerServer::Mode::Silent;
        QTimer::singleShot(100, [] { QCoreApplication::exit(0); });
        bool handled = false;
        QVERIFY_THROWS_EXCEPTION(TransportError, SendHTTP("{}", server.url(), [&](const QString&) {
                                     handled = true;
                                     return true;
                                 }));
        QVERIFY(!handled);
    }
};

QTEST_MAIN(TestSendHttp)
#include "tst_sendhttp.moc"
