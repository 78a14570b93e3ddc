#pragma once
// A loopback HTTP server for tests: records each request's exact bytes and
// answers with what the case needs (an answer, an error status, a redirect,
// silence).

#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>

class AnswerServer : public QObject {
public:
    enum class Mode { Answer, Silent, Redirect };

    AnswerServer()
    {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onData(socket); });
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
    QByteArray redirectTo;      // for Mode::Redirect: a path on this server; later requests get the answer
    QList<QByteArray> requests; // each request's raw bytes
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

        if (mode == Mode::Silent)
            return;
        QByteArray reply;
        if (mode == Mode::Redirect && requests.size() == 1) {
            reply = "HTTP/1.1 307 Temporary Redirect\r\nLocation: " + redirectTo +
                    "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        } else {
            reply = "HTTP/1.1 " + QByteArray::number(status_) + " Status\r\nContent-Type: " + contentType_ +
                    "\r\nContent-Length: " + QByteArray::number(body_.size()) +
                    "\r\nConnection: close\r\n\r\n" + body_;
        }
        socket->write(reply);
        socket->flush();
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> pending_;
    QByteArray body_ = "{}";
    int status_ = 200;
    QByteArray contentType_ = "application/json; charset=utf-8";
};
