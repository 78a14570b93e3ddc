/*
 * Fetches channel logos for list items that have no icon file, using pictures already held first,
 * then the disk cache, then the network. want sends each URL to decode with a cache read on the
 * single picture thread. onDecoded puts a cache miss on the queue for startFetches, and a fetched
 * body goes back through decode with keep, which writes the cache and trims it. m_queued,
 * m_decoding and m_failed stop a URL from being asked for twice, and m_running plus
 * m_fetchedUndecoded hold network work to parallelFetches. All bookkeeping stays on this object's
 * thread; the pool only reads, decodes, writes and trims.
 */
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
    m_pictureThread.setMaxThreadCount(1);
    m_pictureThread.setThreadPriority(QThread::LowPriority);
    whenRowsAdded(pl.model(), this, [this](int first) { look(first); });
}

LogoFetcher::~LogoFetcher()
{
    // Jobs capture this, so queued jobs are dropped and the running one is waited for before the
    // members go.
    m_pictureThread.clear();
    m_pictureThread.waitForDone();
}

QString LogoFetcher::cacheFile(const QString& url) const
{
    // The SHA-256 hex of the URL gives a 64-character name that is the same in every run, whatever
    // characters the URL holds.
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
        // The header's size is checked before decoding, so 5000×4000 (20,000,000 pixels, over
        // 16,777,216) is refused without being read.
        if (qint64(size.width()) * size.height() > largestPicture)
            return {};
        // Scaling in the reader means 200×100 is decoded straight to 64×32.
        if (size.width() > logoSide || size.height() > logoSide)
            reader.setScaledSize(size.scaled(logoSide, logoSide, Qt::KeepAspectRatio));
    }
    QImage image = reader.read();
    // Checked again because a reader may give no size before reading.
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
    // Several items with one URL lead to a single cache read and fetch.
    if (m_queued.contains(url) || m_decoding.contains(url))
        return;
    // Kept from an earlier run, or else fetched.
    decode(url, true, [this, url] { return readCached(url); });
}

QImage LogoFetcher::readCached(const QString& url) const
{
    QFile cached(cacheFile(url));
    // A missing file has size 0, so this refuses it too, as well as a file over imageBytes.
    if (cached.size() <= 0 || cached.size() > imageBytes || !cached.open(QIODevice::ReadOnly))
        return {};
    return readLogo(cached);
}

void LogoFetcher::decode(const QString& url, bool fromCache, std::function<QImage()> job)
{
    m_decoding.insert(url);
    m_pictureThread.start([this, url, fromCache, job = std::move(job)] {
        const QImage image = job();
        QMetaObject::invokeMethod(
            this, [this, url, fromCache, image] { onDecoded(url, fromCache, image); }, Qt::QueuedConnection);
    });
}

void LogoFetcher::onDecoded(const QString& url, bool fromCache, const QImage& image)
{
    m_decoding.remove(url);
    if (!fromCache)
        --m_fetchedUndecoded;
    if (!image.isNull()) {
        deliver(url, QPixmap::fromImage(image));
    } else if (!fromCache) {
        m_failed.insert(url);
    } else {
        m_queued.insert(url);
        m_queue << url;
    }
    startFetches();
}

void LogoFetcher::startFetches()
{
    // Fetched pictures still waiting to be decoded count as fetches, so that
    // their bytes never pile up behind a slow decoder.
    while (m_running + m_fetchedUndecoded < parallelFetches && !m_queue.isEmpty()) {
        const QString url = m_queue.takeFirst();
        QNetworkRequest request{QUrl(url)};
        request.setTransferTimeout(30 * 1000);
        QNetworkReply* reply = m_network->get(request);
        ++m_running;
        ++m_fetchesStarted;
        connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
            // total is -1 when the server gives no length, so then only received guards. Aborting
            // ends in finished with an error, which onFinished counts as a failure.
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
    // Reading one byte past the bound makes an oversized body show as too large rather than cut
    // short.
    const QByteArray bytes =
        reply->error() == QNetworkReply::NoError ? reply->read(imageBytes + 1) : QByteArray();
    if (bytes.isEmpty() || bytes.size() > imageBytes) {
        m_failed.insert(url);
        startFetches();
        return;
    }
    // Counted as a running fetch until onDecoded, so startFetches waits for the decoder.
    ++m_fetchedUndecoded;
    decode(url, false, [this, url, bytes] { return keep(url, bytes); });
}

// A fetched picture, decoded, and kept in the cache when it is one.
QImage LogoFetcher::keep(const QString& url, const QByteArray& bytes) const
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QImage image = readLogo(buffer);
    // Only a picture that decodes is cached, and it is cached as the bytes fetched, not the scaled
    // image.
    if (!image.isNull() && QDir().mkpath(m_cacheDir)) {
        QSaveFile file(cacheFile(url));
        if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
            file.commit();
        trimCache();
    }
    return image;
}

void LogoFetcher::deliver(const QString& url, const QPixmap& picture)
{
    m_pictures.insert(url, picture);
    for (int row = 0; row < m_pl.Count(); ++row) {
        TPLListBoxItem& item = *m_pl.ItemByIndex(row);
        // Items with a local icon file keep it.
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
