#pragma once
// A loopback HTTP server for tests: records each request's exact bytes and
// answers with what the case needs: an answer, an error status, redirects,
// silence, an answer one byte at a time, bytes that are not HTTP, a body cut
// off, or an endless body.

#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <memory>

class AnswerServer : public QObject {
public:
    enum class Mode {
        Answer,       // the answer set with answer()
        Silent,       // reads the request, never answers
        Redirect,     // redirectTimes requests get redirectStatus to redirectTo, later ones the answer
        Trickle,      // the headers, then the body one byte every trickleMs
        NotHttp,      // the answer's body alone, without status line or headers, then closes
        CloseMidBody, // headers and half the body, then closes
        Endless,      // a body of endlessBytes, with or without announcing its length
    };

    AnswerServer()
    {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                ++connections;
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onData(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                    pending_.remove(socket);
                    socket->deleteLater();
                });
            }
        });
    }

    QString url(const QString& path = QStringLiteral("/index.php")) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
    }

    // Answers every request with this body (and status and content type).
    void answer(const QByteArray& body, int status = 200,
                const QByteArray& contentType = "application/json; charset=utf-8")
    {
        mode = Mode::Answer;
        body_ = body;
        status_ = status;
        contentType_ = contentType;
    }

    Mode mode = Mode::Answer;
    QByteArray redirectTo;      // for Mode::Redirect: an address, absolute or relative
    int redirectStatus = 307;   // for Mode::Redirect
    int redirectTimes = 1;      // for Mode::Redirect; -1: every request, a loop
    int trickleMs = 1000;       // for Mode::Trickle
    qint64 endlessBytes = 0;    // for Mode::Endless
    bool announceLength = true; // for Mode::Endless: send Content-Length

    QList<QByteArray> requests; // each request's raw bytes
    int connections = 0;        // connections accepted
    qint64 bodyBytesSent = 0;   // for Mode::Endless: bytes of the body written so far
    // Runs when a request has arrived, before it is answered: the client is
    // still waiting for its answer then.
    std::function<void()> onRequest;

private:
    void onData(QTcpSocket* socket)
    {
        QByteArray& buffer = pending_[socket];
        buffer += socket->readAll();
        const int headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        int length = 0;
        for (const QByteArray& line : buffer.left(headerEnd).split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toInt();
        if (buffer.size() < headerEnd + 4 + length)
            return;
        const QByteArray request = buffer.left(headerEnd + 4 + length);
        buffer.remove(0, request.size());
        requests.append(request);
        if (onRequest)
            onRequest();

        const QByteArray whole = "HTTP/1.1 " + QByteArray::number(status_) +
                                 " Status\r\nContent-Type: " + contentType_ +
                                 "\r\nContent-Length: " + QByteArray::number(body_.size()) +
                                 "\r\nConnection: close\r\n\r\n" + body_;
        switch (mode) {
        case Mode::Silent:
            return;
        case Mode::Answer:
            return finish(socket, whole);
        case Mode::Redirect:
            if (redirectTimes < 0 || requests.size() <= redirectTimes)
                return finish(socket, "HTTP/1.1 " + QByteArray::number(redirectStatus) +
                                          " Moved\r\nLocation: " + redirectTo +
                                          "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            return finish(socket, whole);
        case Mode::NotHttp:
            return finish(socket, body_);
        case Mode::CloseMidBody:
            return finish(socket, whole.left(whole.size() - body_.size() / 2));
        case Mode::Trickle:
            return trickle(socket, whole.left(whole.size() - body_.size()), body_);
        case Mode::Endless:
            return endless(socket);
        }
    }

    static void finish(QTcpSocket* socket, const QByteArray& bytes)
    {
        socket->write(bytes);
        socket->flush();
        socket->disconnectFromHost();
    }

    void trickle(QTcpSocket* socket, const QByteArray& head, const QByteArray& bytes)
    {
        socket->write(head);
        auto* timer = new QTimer(socket);
        auto sent = std::make_shared<int>(0);
        QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, bytes, sent] {
            if (*sent >= bytes.size()) {
                timer->stop();
                socket->disconnectFromHost();
                return;
            }
            socket->write(bytes.mid((*sent)++, 1));
        });
        timer->start(trickleMs);
    }

    void endless(QTcpSocket* socket)
    {
        QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n";
        if (announceLength)
            head += "Content-Length: " + QByteArray::number(endlessBytes) + "\r\n";
        socket->write(head + "\r\n");
        // More only as the client takes it, so that a client that stops reading
        // stops the body too.
        auto more = [this, socket] {
            if (socket->bytesToWrite() > 256 * 1024)
                return;
            if (bodyBytesSent >= endlessBytes) {
                socket->disconnectFromHost();
                return;
            }
            const qint64 n = qMin<qint64>(64 * 1024, endlessBytes - bodyBytesSent);
            socket->write(QByteArray(n, ' '));
            bodyBytesSent += n;
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
        more();
    }

    // Before the server, whose sockets still report their end while it goes.
    QHash<QTcpSocket*, QByteArray> pending_;
    QTcpServer server_;
    QByteArray body_ = "{}";
    int status_ = 200;
    QByteArray contentType_ = "application/json; charset=utf-8";
};
