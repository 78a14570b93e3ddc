#pragma once
// A loopback HTTP server for the benchmarks, on a thread of its own so that
// serving costs the measured thread nothing.

#include <QEventLoop>
#include <QFile>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>

// Serves one file over HTTP on 127.0.0.1 from a thread of its own, as fast as
// the client takes it.
class FileServer {
public:
    explicit FileServer(const QString& path) : m_path(path)
    {
        m_thread = QThread::create([this] { serve(); });
        m_thread->start();
        m_ready.acquire();
    }
    ~FileServer()
    {
        m_thread->quit();
        m_thread->wait();
        delete m_thread;
    }
    // Any path gets the file.
    QUrl url(const QString& path = QStringLiteral("/guide")) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
    }

private:
    void serve()
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        m_port = server.serverPort();
        QObject::connect(&server, &QTcpServer::newConnection, [&] {
            QTcpSocket* socket = server.nextPendingConnection();
            auto* file = new QFile(m_path, socket);
            file->open(QIODevice::ReadOnly);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, file] {
                if (!socket->readAll().contains("\r\n\r\n") || file->pos() > 0)
                    return;
                socket->write(
                    "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                    QByteArray::number(file->size()) + "\r\nConnection: close\r\n\r\n");
                auto more = [socket, file] {
                    if (socket->bytesToWrite() > 256 * 1024)
                        return;
                    if (file->atEnd()) {
                        socket->disconnectFromHost();
                        return;
                    }
                    socket->write(file->read(64 * 1024));
                };
                QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
                more();
            });
        });
        m_ready.release();
        QEventLoop().exec();
    }

    QString m_path;
    QThread* m_thread;
    QSemaphore m_ready;
    quint16 m_port = 0;
};
