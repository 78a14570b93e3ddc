#include "channels/GuideSource.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryFile>

QString guideUrl()
{
    const QString fromEnvironment = qEnvironmentVariable("QUORVANE_EPG_URL");
    return fromEnvironment.isEmpty() ? QStringLiteral(QUORVANE_EPG_URL) : fromEnvironment;
}

GuideSource::GuideSource(QUrl url, GuideLimits limits, QObject* parent)
    : QObject(parent), m_url(std::move(url)), m_limits(limits), m_network(new QNetworkAccessManager(this))
{
    m_refetch.setInterval(refetchMs);
    connect(&m_refetch, &QTimer::timeout, this, &GuideSource::fetch);
}

GuideSource::~GuideSource()
{
    m_cancel = true;
    if (m_worker) {
        m_worker->wait();
        delete m_worker;
    }
    if (m_reply)
        m_reply->abort();
}

void GuideSource::start()
{
    m_refetch.start();
    fetch();
}

void GuideSource::fetch()
{
    if (busy())
        return;
    // A guide on this machine is read where it lies.
    if (m_url.isLocalFile()) {
        auto file = std::make_unique<QFile>(m_url.toLocalFile());
        if (!file->open(QIODevice::ReadOnly)) {
            emit fetchFailed(file->errorString());
            return;
        }
        read(std::move(file));
        return;
    }
    m_download = std::make_unique<QTemporaryFile>();
    if (!m_download->open()) {
        emit fetchFailed(QStringLiteral("no temporary file for the guide"));
        return;
    }
    m_tooLong = false;
    QNetworkRequest request(m_url);
    // Asked for by hand, a compressed answer is handed over as it came, to
    // be decompressed as it is read, however large it is.
    request.setRawHeader("Accept-Encoding", "gzip");
    request.setTransferTimeout(120 * 1000);
    m_reply = m_network->get(request);
    // Taken a megabyte at a time at most, so that each piece is written to
    // the file quickly, however fast the server sends.
    m_reply->setReadBufferSize(1 << 20);
    connect(m_reply, &QNetworkReply::readyRead, this, [this] {
        const QByteArray bytes = m_reply->readAll();
        if (m_download->size() + bytes.size() > downloadBytes) {
            m_tooLong = true;
            m_reply->abort();
            return;
        }
        m_download->write(bytes);
    });
    connect(m_reply, &QNetworkReply::finished, this, &GuideSource::onFinished);
}

void GuideSource::onFinished()
{
    QNetworkReply* reply = std::exchange(m_reply, nullptr);
    reply->deleteLater();
    std::unique_ptr<QTemporaryFile> file = std::move(m_download);
    if (m_tooLong) {
        emit fetchFailed(QStringLiteral("the guide is longer than %1 bytes").arg(downloadBytes));
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        emit fetchFailed(reply->errorString());
        return;
    }
    file->write(reply->readAll());
    file->flush();
    read(std::move(file));
}

void GuideSource::read(std::unique_ptr<QFile> file)
{
    file->seek(0);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // The thread owns the file and hands the guide back by a queued call;
    // this object waits for it before it goes.
    m_worker = QThread::create([this, file = std::shared_ptr<QFile>(std::move(file)), now] {
        auto guide = std::make_shared<Guide>(readGuide(*file, now, m_limits, &m_cancel));
        file->close();
        if (m_cancel)
            return;
        QMetaObject::invokeMethod(
            this,
            [this, guide] {
                m_worker->wait();
                delete std::exchange(m_worker, nullptr);
                if (guide->channels.empty())
                    emit fetchFailed(guide->problem.isEmpty() ? QStringLiteral("the guide lists no channels")
                                                              : guide->problem);
                else
                    emit guideReady(guide);
            },
            Qt::QueuedConnection);
    });
    m_worker->start(QThread::LowPriority);
}
