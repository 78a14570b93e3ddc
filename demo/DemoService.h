#pragma once
// The demo operator service: answers the channel-list request and the PIN
// check at POST /index.php, on loopback. It also serves a programme guide for
// its channels around the current time, gzip-compressed, at GET /epg.xml.gz,
// and, when given a folder of icons, those at GET /ico/<file name>, with the
// channels' icon URLs pointing there.

#include <QByteArray>
#include <QJsonArray>
#include <QString>
#include <memory>

class QHttpServer;

struct DemoAnswer {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json; charset=utf-8";
};

class DemoService {
public:
    // channels: the channel objects to list; pin: the PIN the service accepts.
    DemoService(QJsonArray channels, QString pin);
    ~DemoService();

    // Answers one request body; pure, so it can be tested without a socket.
    DemoAnswer answer(const QByteArray& body) const;

    // Serves the icons in folder; call before listen().
    void setIconFolder(const QString& folder) { iconFolder_ = folder; }
    // Where a channel's icon is served, once listening with an icon folder:
    // the file name of its icon URL below /ico/.
    QString iconBase() const { return iconBase_; }

    // Listens on 127.0.0.1:port; returns the port, or 0 on failure.
    quint16 listen(quint16 port);

private:
    QJsonArray channels_;
    QString pin_;
    QString iconFolder_;
    QString iconBase_;
    std::unique_ptr<QHttpServer> server_;
};

// Reads a channel file: a JSON array of channel objects. Throws std::runtime_error.
QJsonArray readChannelFile(const QString& path);
