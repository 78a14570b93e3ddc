// The request routine against real HTTP on loopback: the bytes it sends, and
// every way an answer can fail to come.

#include "channels/PlaylistAnswer.h"
#include "channels/SendHTTP.h"
#include "support/AnswerServer.h"

#include <QElapsedTimer>
#include <QWidget>
#include <QtTest>

#if __has_include(<qpa/qwindowsysteminterface.h>)
#include <qpa/qwindowsysteminterface.h>
// Set to 1 when the platform interface header is found; only then can the close row of
// aCloseDuringTheWaitEndsIt send a real window-system close, and without it that row is skipped.
#define QUORVANE_HAVE_QPA 1
#else
#define QUORVANE_HAVE_QPA 0
#endif

namespace {

// Maps each header of a raw request to its value, with names lower-cased so the checks ignore case
// and order; the request line is skipped, and a name that appears twice keeps only its last value.
QMap<QByteArray, QByteArray> headersOf(const QByteArray& request)
{
    // Takes the header block before the blank line and splits it on LF, so each line keeps its CR
    // until the trim below; with no blank line, indexOf gives -1 and left(-1) keeps the whole
    // request.
    const QList<QByteArray> lines = request.left(request.indexOf("\r\n\r\n")).split('\n');
    QMap<QByteArray, QByteArray> headers;
    for (const QByteArray& line : lines.mid(1)) {
        // A line with no colon gives -1, and left(-1) and mid(0) both return the whole line, so
        // that line is stored as both name and value.
        const int colon = line.indexOf(':');
        headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    return headers;
}

// Quits when it is closed, as the main window does.
class QuitOnClose : public QWidget {
protected:
    bool event(QEvent* event) override
    {
        // The base handling runs first and its result is passed back unchanged; only after that
        // does a Close event request a quit, which ends the loop SendHTTP waits in.
        const bool result = QWidget::event(event);
        if (event->type() == QEvent::Close)
            QCoreApplication::quit();
        return result;
    }
};

} // namespace

class TestSendHttp : public QObject {
    Q_OBJECT
private slots:
    // Restores the default limits before every test function and every data row, because
    // failuresRaiseAndSkipTheHandler shortens them through the shared reference and they would
    // otherwise carry over.
    void init() { sendHttpLimits() = SendHttpLimits{}; }

    void sendsTheExactRequest()
    {
        AnswerServer server;
        server.answer(R"({"result":[]})");
        QString received;
        // The handler only records the decoded answer, so the string stays empty if it is never
        // called.
        SendHTTP(QString::fromLatin1(channelListRequestBody), server.url(), [&](const QString& a) {
            received = a;
            return true;
        });
        QCOMPARE(received, QStringLiteral(R"({"result":[]})"));
        QCOMPARE(server.requests.size(), 1);

        const QByteArray request = server.requests.first();
        const int split = request.indexOf("\r\n\r\n");
        const QList<QByteArray> lines = request.left(split).split('\n');
        // Splitting on LF leaves the CR at the end of the request line, and trimmed removes it
        // before the comparison.
        QCOMPARE(lines.first().trimmed(), QByteArray("POST /index.php HTTP/1.1"));
        const QMap<QByteArray, QByteArray> headers = headersOf(request);
        QCOMPARE(headers.value("content-type"), QByteArray("application/json"));
        QCOMPARE(headers.value("accept"),
                 QByteArray("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"));
        QCOMPARE(headers.value("user-agent"), QByteArray("Mozilla/3.0 (compatible; Indy Library)"));
        // The body starts right after the four bytes CR LF CR LF, and comparing up to the end also
        // proves nothing is added after it.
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
        // Serves the row's bytes with status 200 under the row's Content-Type, which is the only
        // place the charset is declared.
        server.answer(bytes, 200, contentType);
        QString received;
        SendHTTP("{}", server.url(), [&](const QString& a) {
            received = a;
            return true;
        });
        QCOMPARE(received, QStringLiteral("Кино"));
    }

    // Each redirect is sent on with the same method, headers and body, as
    // the service expects its POST; See Other asks for a GET.
    void followsRedirects_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("location"); // relative to the server
        QTest::addColumn<QByteArray>("method");
        QTest::newRow("301") << 301 << "absolute" << QByteArray("POST");
        QTest::newRow("302") << 302 << "absolute" << QByteArray("POST");
        QTest::newRow("307") << 307 << "absolute" << QByteArray("POST");
        QTest::newRow("308") << 308 << "absolute" << QByteArray("POST");
        QTest::newRow("302 to a relative address") << 302 << "relative" << QByteArray("POST");
        // Of all the rows, only 303 expects the second request to be a GET with no body.
        QTest::newRow("303 see other") << 303 << "absolute" << QByteArray("GET");
    }
    void followsRedirects()
    {
        QFETCH(int, status);
        QFETCH(QString, location);
        QFETCH(QByteArray, method);
        AnswerServer server;
        server.answer("redirected answer");
        server.mode = AnswerServer::Mode::Redirect;
        server.redirectStatus = status;
        // The relative form "moved.php", resolved against /index.php, names /moved.php, so both
        // forms expect the same second request line.
        server.redirectTo =
            location == "relative" ? QByteArray("moved.php") : server.url("/moved.php").toLatin1();
        QString received;
        SendHTTP("{\"x\":1}", server.url(), [&](const QString& a) {
            received = a;
            return true;
        });
        QCOMPARE(received, QStringLiteral("redirected answer"));
        // Exactly two requests: the original, then one to the redirect target.
        QCOMPARE(server.requests.size(), 2);
        const QByteArray second = server.requests.at(1);
        // Only the request line is compared, that is, everything before the first CR LF.
        QCOMPARE(second.left(second.indexOf("\r\n")), method + " /moved.php HTTP/1.1");
        if (method == "POST") {
            // The headers are compared as maps, so the resent request must carry the same names
            // and values, though their order may differ.
            QCOMPARE(headersOf(second), headersOf(server.requests.at(0)));
            QVERIFY(second.endsWith("\r\n\r\n{\"x\":1}"));
        } else {
            // For the GET, the request must end at the blank line, so it carries no body.
            QVERIFY(second.endsWith("\r\n\r\n"));
        }
    }

    // Every way a request can fail ends it with an error that names the
    // fault, within a bounded time, and each request reaches the service once
    // (Qt's own resending of a broken exchange included). The time-outs and
    // the cap are shortened here; the program's are 5 s, 15 s and 64 MiB.
    void failuresRaiseAndSkipTheHandler_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        // The count of requests the server must have logged once the call has failed.
        QTest::addColumn<int>("requests");
        QTest::newRow("HTTP error status") << "500"
                                           << "HTTP/1.1 500" << 1;
        QTest::newRow("not found") << "404"
                                   << "HTTP/1.1 404" << 1;
        QTest::newRow("nobody listening") << "refused"
                                          << "refused" << 0;
        QTest::newRow("no answer within the read time-out") << "silent"
                                                            << "Read timed out." << 1;
        QTest::newRow("an answer that trickles in past the deadline") << "trickle"
                                                                      << "did not come within 3 s" << 1;
        // The server redirects back to /index.php without end, and 11 logged requests mean the
        // original plus ten redirects are followed before the error is raised.
        QTest::newRow("redirect loop 302") << "loop302"
                                           << "Too many redirects" << 11;
        QTest::newRow("redirect loop 307") << "loop307"
                                           << "Too many redirects" << 11;
        QTest::newRow("not HTTP") << "garbage"
                                  << "not HTTP" << 1;
        QTest::newRow("closed without a word") << "hangup"
                                               << "not HTTP" << 1;
        QTest::newRow("closed mid-body") << "midbody"
                                         << "closed" << 1;
        QTest::newRow("over the cap, length announced") << "huge"
                                                        << "too large" << 1;
        QTest::newRow("over the cap, length not announced") << "hugeUnannounced"
                                                            << "too large" << 1;
    }
    void failuresRaiseAndSkipTheHandler()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QFETCH(int, requests);
        SendHttpLimits& limits = sendHttpLimits();
        // These are 1.5 s of silence between bytes, 3 s for the whole answer, and a 1 MiB cap.
        limits.readTimeoutMs = 1500;
        limits.overallTimeoutMs = 3000;
        limits.maxAnswerBytes = 1024 * 1024;

        auto server = std::make_unique<AnswerServer>();
        // The address is taken before the server may be destroyed, so the refused row still sends
        // to a port where nothing listens.
        QString url = server->url();
        // Ten copies of a 23-byte piece make a 230-byte body, long enough that the trickled answer
        // runs well past the 3 s deadline.
        const QByteArray answer = QByteArray(R"({"result":[[{"no":1}]]})").repeated(10);
        server->answer(answer);
        if (kind == "refused") {
            server.reset(); // the port is closed now
        } else if (kind == "silent") {
            server->mode = AnswerServer::Mode::Silent;
        } else if (kind == "trickle") {
            server->mode = AnswerServer::Mode::Trickle;
            server->trickleMs = 100; // 300 bytes take 30 s; no gap reaches the read time-out
        } else if (kind.startsWith("loop")) {
            server->mode = AnswerServer::Mode::Redirect;
            // "loop302" becomes "302" after the four-letter prefix, and so gives 302.
            server->redirectStatus = kind.mid(4).toInt();
            server->redirectTimes = -1;
            server->redirectTo = "/index.php";
        } else if (kind == "garbage") {
            server->answer("SSH-2.0-OpenSSH_9.2\r\nnot a web server at all\r\n");
            server->mode = AnswerServer::Mode::NotHttp;
        } else if (kind == "hangup") {
            // An empty answer in this mode closes the connection without a byte, and it must be
            // reported with the same "not HTTP" error as garbage.
            server->answer("");
            server->mode = AnswerServer::Mode::NotHttp;
        } else if (kind == "midbody") {
            server->mode = AnswerServer::Mode::CloseMidBody;
        } else if (kind.startsWith("huge")) {
            server->mode = AnswerServer::Mode::Endless;
            // Offers 64 MiB, 64 times the 1 MiB cap, so that stopping early can be measured below.
            server->endlessBytes = 64LL * 1024 * 1024;
            // The length is announced only for the "huge" row; "hugeUnannounced" gives false.
            server->announceLength = kind == "huge";
        } else {
            // Any other kind is a status number ("500", "404"), served with a "{}" body.
            server->answer("{}", kind.toInt());
        }

        bool handled = false;
        QElapsedTimer clock;
        clock.start();
        try {
            SendHTTP("{}", url, [&](const QString&) {
                handled = true;
                return true;
            });
            // This line is reached only if SendHTTP returned instead of throwing.
            QFAIL("no error raised");
        } catch (const TransportError& e) {
            // The check is a case-insensitive substring match, and on failure the full error text
            // is printed.
            QVERIFY2(QString::fromUtf8(e.what()).contains(message, Qt::CaseInsensitive), e.what());
        }
        const qint64 elapsed = clock.elapsed();
        QVERIFY(!handled);
        // With the shortened limits the bound is 5000 ms: the 3000 ms overall limit plus 2 s of
        // slack.
        QVERIFY2(elapsed < limits.overallTimeoutMs + 2000, qPrintable(QString::number(elapsed)));
        // With the 1500 ms read time-out the call must last more than 1300 ms.
        if (kind == "silent") // gives up after the read time-out, not much sooner
            QVERIFY2(elapsed > limits.readTimeoutMs - 200, qPrintable(QString::number(elapsed)));
        if (kind == "trickle") // and a trickle at the deadline, not sooner
            QVERIFY2(elapsed > limits.overallTimeoutMs - 200, qPrintable(QString::number(elapsed)));
        if (server) {
            QTest::qWait(50); // a request sent again would arrive meanwhile
            QCOMPARE(server->requests.size(), requests);
            // Stopping "long before the end" means fewer than 32 MiB of the 64 MiB body were sent.
            if (kind.startsWith("huge")) // stopped reading long before the end
                QVERIFY2(server->bodyBytesSent < server->endlessBytes / 2,
                         qPrintable(QString::number(server->bodyBytesSent)));
        }
    }

    // A request to close the main window while the request waits ends the
    // wait at once, as a quit does; the window's close handler quits, as the
    // main window's does.
    void aCloseDuringTheWaitEndsIt_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("the window system closes the window") << "close";
        QTest::newRow("a timer quits") << "quit";
    }
    void aCloseDuringTheWaitEndsIt()
    {
        QFETCH(QString, how);
#if !QUORVANE_HAVE_QPA
        if (how == "close")
            QSKIP("needs Qt's platform interface headers (Qt6::GuiPrivate)");
#endif
        AnswerServer server;
        server.mode = AnswerServer::Mode::Silent;
        QuitOnClose window;
        // The window must be shown and exposed so that it has a native handle for the close event
        // to target.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QString message;
        qint64 elapsed = -1;
        // Inside the application's own event loop, as in the program, where a
        // quit ends every loop.
        QTimer::singleShot(0, [&] {
            // Fires 300 ms into the wait, with either a window-system close that QuitOnClose turns
            // into a quit, or a plain quit.
            QTimer::singleShot(300, [&] {
#if QUORVANE_HAVE_QPA
                if (how == "close") {
                    QWindowSystemInterface::handleCloseEvent(window.windowHandle());
                    return;
                }
#endif
                QCoreApplication::quit();
            });
            QElapsedTimer clock;
            clock.start();
            try {
                SendHTTP("{}", server.url(), [](const QString&) { return true; });
            } catch (const RequestInterrupted& e) {
                message = QString::fromUtf8(e.what());
            } catch (const TransportError& e) {
                // A transport error that is not an interruption is kept with a prefix, so the
                // comparison below fails and shows its text.
                message = QStringLiteral("not an interruption: ") + QString::fromUtf8(e.what());
            }
            elapsed = clock.elapsed();
            // Ends the exec below once SendHTTP has returned, whatever way the call ended.
            QCoreApplication::exit(0);
        });
        QCoreApplication::exec();
        QCOMPARE(message, QStringLiteral("The request was interrupted."));
        // Under 3000 ms, although the default read time-out is 5 s, so the wait must have ended
        // because of the close or quit and not because of a time-out.
        QVERIFY2(elapsed < 3000, qPrintable(QString::number(elapsed)));
    }

    // Last: once the application has been told to quit, event loops end at once.
    void aWaitEndedByQuittingIsNoAnswer()
    {
        AnswerServer server;
        server.mode = AnswerServer::Mode::Silent;
        // The exit is requested while SendHTTP waits on the silent server; the call must then
        // throw a TransportError without calling the handler.
        QTimer::singleShot(100, [] { QCoreApplication::exit(0); });
        bool handled = false;
        QVERIFY_THROWS_EXCEPTION(TransportError, SendHTTP("{}", server.url(), [&](const QString&) {
                                     handled = true;
                                     return true;
                                 }));
        QVERIFY(!handled);
    }
};

// Builds main with the application object and runs the private slots in the order they are
// declared, which keeps aWaitEndedByQuittingIsNoAnswer last.
QTEST_MAIN(TestSendHttp)
#include "tst_sendhttp.moc"
