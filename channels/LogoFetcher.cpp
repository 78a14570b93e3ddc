#include "channels/LogoFetcher.h"

#include "channels/ChannelListModel.h"
#include "channels/TPLListBox.h"
#include "channels/TPLListBoxItem.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>

LogoFetcher::LogoFetcher(TPLListBox& pl, QString cacheDir, QObject* parent)
    : QObject(parent), m_pl(pl),
      m_cacheDir(cacheDir.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                                          QStringLiteral("/quorvane/logos")
                                    : std::move(cacheDir)),
      m_network(new QNetworkAccessManager(this))
{
    whenRowsAdded(pl.model(), this, [this](int first) { look(first); });
}

QString LogoFetcher::cacheFile(const QString& url) const
{
    return m_cacheDir + QLatin1Char('/') +
           QString::fromLatin1(QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha256).toHex());
}

void LogoFetcher::look(int first)
{
    for (int row = std::max(first, 0); row < m_pl.Count(); ++row)
        want(*m_pl.ItemByIndex(row));
    startFetches();
}

namespace {

// A logo is kept as the list shows it, at most this many pixels a side; a
// large picture is scaled while it is read, never held whole.
constexpr int logoSide = 64;
constexpr qint64 largestPicture = 4096LL * 4096;

QImage readLogo(QIODevice& device)
{
    QImageReader reader(&device);
    const QSize size = reader.size();
    if (size.isValid()) {
        if (qint64(size.width()) * size.height() > largestPicture)
            return {};
        if (size.width() > logoSide || size.height() > logoSide)
            reader.setScaledSize(size.scaled(logoSide, logoSide, Qt::KeepAspectRatio));
    }
    QImage image = reader.read();
    if (image.isNull() || qint64(image.width()) * image.height() > largestPicture)
        return {};
    if (image.width() > logoSide || image.height() > logoSide)
        image = image.scaled(logoSide, logoSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace

void LogoFetcher::want(TPLListBoxItem& item)
{
    const QString& url = item.iconUrl;
    // The local file wins.
    if (url.isEmpty() || m_failed.contains(url) || QFileInfo(item.chI()).isFile())
        return;
    if (auto it = m_pictures.constFind(url); it != m_pictures.constEnd()) {
        item.setFetchedPicture(*it);
        return;
    }
    const QUrl parsed(url);
    if (!parsed.isValid() ||
        (parsed.scheme() != QLatin1String("http") && parsed.scheme() != QLatin1String("https"))) {
        m_failed.insert(url);
        return;
    }
    // Kept from an earlier run.
    const QString file = cacheFile(url);
    if (QFileInfo(file).size() > 0 && QFileInfo(file).size() <= imageBytes) {
        QFile cached(file);
        if (cached.open(QIODevice::ReadOnly)) {
            if (const QImage image = readLogo(cached); !image.isNull()) {
                const QPixmap picture = QPixmap::fromImage(image);
                m_pictures.insert(url, picture);
                item.setFetchedPicture(picture);
                return;
            }
        }
    }
    if (!m_queued.contains(url)) {
        m_queued.insert(url);
        m_queue << url;
    }
}

void LogoFetcher::startFetches()
{
    while (m_running < parallelFetches && !m_queue.isEmpty()) {
        const QString url = m_queue.takeFirst();
        QNetworkRequest request{QUrl(url)};
        request.setTransferTimeout(30 * 1000);
        QNetworkReply* reply = m_network->get(request);
        ++m_running;
        ++m_fetchesStarted;
        connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
            if (received > imageBytes || total > imageBytes)
                reply->abort();
        });
        connect(reply, &QNetworkReply::finished, this, [this, reply, url] { onFinished(reply, url); });
    }
}

void LogoFetcher::onFinished(QNetworkReply* reply, const QString& url)
{
    reply->deleteLater();
    --m_running;
    m_queued.remove(url);
    const QByteArray bytes =
        reply->error() == QNetworkReply::NoError ? reply->read(imageBytes + 1) : QByteArray();
    QImage image;
    if (!bytes.isEmpty() && bytes.size() <= imageBytes) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        image = readLogo(buffer);
    }
    if (image.isNull()) {
        m_failed.insert(url);
    } else {
        if (QDir().mkpath(m_cacheDir)) {
            QSaveFile file(cacheFile(url));
            if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
                file.commit();
            trimCache();
        }
        deliver(url, QPixmap::fromImage(image));
    }
    startFetches();
}

void LogoFetcher::deliver(const QString& url, const QPixmap& picture)
{
    m_pictures.insert(url, picture);
    for (int row = 0; row < m_pl.Count(); ++row) {
        TPLListBoxItem& item = *m_pl.ItemByIndex(row);
        if (item.iconUrl == url && !QFileInfo(item.chI()).isFile())
            item.setFetchedPicture(picture);
    }
}

void LogoFetcher::trimCache() const
{
    // The oldest go first once the whole is over its bound.
    QFileInfoList files = QDir(m_cacheDir).entryInfoList(QDir::Files, QDir::Time);
    qint64 total = 0;
    for (const QFileInfo& f : files) {
        total += f.size();
        if (total > cacheBytes)
            QFile::remove(f.absoluteFilePath());
    }
}
