#pragma once
// Fetches the programme guide from its URL at start and every six hours,
// without making the window wait: the download goes to a temporary file as
// it arrives and is read in a worker thread (a file:// URL is read where it
// lies). A fetch or a read that fails
// leaves the guide that was had.

#include "channels/Guide.h"

#include <QObject>
#include <QString>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <memory>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;
class QTemporaryFile;

// The guide's URL: QUORVANE_EPG_URL from the environment, else the one built
// in; empty for none.
QString guideUrl();

class GuideSource final : public QObject {
    Q_OBJECT
public:
    static constexpr int refetchMs = 6 * 3600 * 1000;
    // A download longer than this is not read.
    static constexpr qint64 downloadBytes = 1ll << 30;

    explicit GuideSource(QUrl url, GuideLimits limits = {}, QObject* parent = nullptr);
    ~GuideSource() override;

    // The first fetch, and every refetchMs after it.
    void start();
    // One fetch now, unless one is under way.
    void fetch();

    bool busy() const { return m_reply || m_worker; }

signals:
    // A guide has been read (perhaps partially: see Guide::complete).
    void guideReady(std::shared_ptr<const Guide> guide);
    // A fetch or read gave nothing; the guide had before stays.
    void fetchFailed(const QString& why);

private:
    void onFinished();
    void read(std::unique_ptr<QFile> file);

    QUrl m_url;
    GuideLimits m_limits;
    QNetworkAccessManager* m_network;
    QNetworkReply* m_reply = nullptr;
    std::unique_ptr<QTemporaryFile> m_download;
    bool m_tooLong = false;
    QThread* m_worker = nullptr;
    std::atomic<bool> m_cancel{false};
    QTimer m_refetch;
};
