#pragma once
// Channel logos from their icon URLs, for items whose icon file is missing:
// fetched in the background (http and https only), kept in the user's cache
// folder under a name made from the URL, within a bound per image and for
// the whole cache. A URL that fails is not asked for again in this run; its
// items keep the default picture. The list never waits for a logo: pictures
// are read from the cache, decoded and written to it on a thread of their
// own.

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class TPLListBox;
class TPLListBoxItem;

class LogoFetcher final : public QObject {
public:
    static constexpr qint64 imageBytes = 1 << 20;
    static constexpr qint64 cacheBytes = 32 << 20;
    static constexpr int parallelFetches = 4;

    // cacheDir: where logos are kept; empty for the user's cache folder.
    explicit LogoFetcher(TPLListBox& pl, QString cacheDir = {}, QObject* parent = nullptr);
    ~LogoFetcher() override;

    // The file a URL's logo is kept in.
    QString cacheFile(const QString& url) const;
    // URLs asked for that failed; each is asked for once in a run.
    const QSet<QString>& failed() const { return m_failed; }
    int fetchesStarted() const { return m_fetchesStarted; }

private:
    void look(int first);
    void want(TPLListBoxItem& item);
    void startFetches();
    void onFinished(QNetworkReply* reply, const QString& url);
    // Runs job on the pictures' thread; what it gives comes back to
    // onDecoded on this object's thread.
    void decode(const QString& url, bool fromCache, std::function<QImage()> job);
    void onDecoded(const QString& url, bool fromCache, const QImage& image);
    QImage readCached(const QString& url) const;
    QImage keep(const QString& url, const QByteArray& bytes) const;
    void deliver(const QString& url, const QPixmap& picture);
    void trimCache() const;

    TPLListBox& m_pl;
    QString m_cacheDir;
    QNetworkAccessManager* m_network;
    QHash<QString, QPixmap> m_pictures; // fetched or read from the cache, by URL
    QSet<QString> m_failed;
    QSet<QString> m_queued;
    QSet<QString> m_decoding;
    QStringList m_queue;
    int m_running = 0;
    int m_fetchedUndecoded = 0;
    int m_fetchesStarted = 0;
    // One thread, so that cache writes and trims never overlap.
    QThreadPool m_pictureThread;
};
