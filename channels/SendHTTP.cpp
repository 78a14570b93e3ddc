#include "channels/SendHTTP.h"

#include "common/Status.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>
#include <cstring>
#include <memory>

namespace {

QString decodeAnswer(const QByteArray& bytes, const QString& contentType)
{
    // The charset the answer declares; JSON's own default otherwise.
    const auto parts = contentType.split(QLatin1Char(';'));
    for (const QString& part : parts) {
        const QString p = part.trimmed();
        if (p.startsWith(QLatin1String("charset="), Qt::CaseInsensitive)) {
            QString name = p.mid(8).trimmed();
            name.remove(QLatin1Char('"'));
            QStringDecoder decoder(name.toLatin1().constData());
            if (decoder.isValid())
                return decoder.decode(bytes);
        }
    }
    return QString::fromUtf8(bytes);
}

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The body of one request. When an answer breaks off before its status line
// (a reply that is not HTTP, a connection closed without a word), Qt's HTTP
// code rewinds the body and sends the request again, up to three more times.
// A PIN check must reach the service once per click, so this body cannot be
// rewound once it has been sent and no answer has begun: the resend becomes an
// error instead. After an answer's status line (a 307 or 308, for which Qt
// rewinds the body in case it follows the redirect itself) rewinding is
// harmless: the request has been answered, and nothing resends it here.
class OneShotBody final : public QIODevice {
public:
    explicit OneShotBody(const QByteArray& bytes) : bytes_(bytes)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return bytes_.size(); }
    bool reset() override { return mayRewind() && QIODevice::reset(); }
    bool seek(qint64 pos) override { return (mayRewind() || pos == this->pos()) && QIODevice::seek(pos); }
    void answerBegun() { answered_ = true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = qMin(maxSize, bytes_.size() - pos());
        if (n <= 0)
            return 0;
        std::memcpy(data, bytes_.constData() + pos(), static_cast<size_t>(n));
        read_ = true;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    bool mayRewind() const { return !read_ || answered_; }

    QByteArray bytes_;
    bool read_ = false;
    bool answered_ = false;
};

// While a request waits, the windows repaint and timers tick, and a request
// to close a window gets through, so that closing the main window ends the
// program at once. Clicks and keys are dropped: handled later they would act
// on a list or a dialog that has changed meanwhile, or send a request twice.
class InputDuringWait final : public QObject {
public:
    InputDuringWait() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputDuringWait() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::NonClientAreaMouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        default:
            return false;
        }
    }
};

// What one exchange brought, when it brought anything.
struct Exchange {
    int status = 0;
    QByteArray body;
    QString contentType;
    QUrl location; // resolved; set for the redirects that are followed
};

bool followedRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

QString httpStatusText(QNetworkReply& reply, int status)
{
    const QString reason = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    return QStringLiteral("HTTP/1.1 %1 %2").arg(status).arg(reason).trimmed();
}

[[noreturn]] void fail(const QString& message)
{
    throw TransportError(message.toStdString());
}

// Sends one request and waits for its answer; throws TransportError for
// anything that is not an answer.
Exchange exchange(QNetworkAccessManager& client, const QNetworkRequest& request, bool post,
                  const QByteArray& body, const SendHttpLimits& limits, const QDeadlineTimer& deadline)
{
    if (deadline.hasExpired())
        fail(QStringLiteral("The answer did not come within %1 s.").arg(limits.overallTimeoutMs / 1000.0));

    // Declared before the reply, so that it outlives it.
    const auto upload = post ? std::make_unique<OneShotBody>(body) : nullptr;
    std::unique_ptr<QNetworkReply> reply(post ? client.post(request, upload.get()) : client.get(request));

    enum class Stop { None, Deadline, TooLarge };
    Stop stop = Stop::None;
    QByteArray received;
    QEventLoop loop;
    QNetworkReply* r = reply.get();
    auto stopWith = [&](Stop why) {
        if (stop != Stop::None)
            return;
        stop = why;
        r->abort();
    };
    QObject::connect(r, &QNetworkReply::metaDataChanged, &loop, [&] {
        if (upload)
            upload->answerBegun();
        const QVariant length = r->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > limits.maxAnswerBytes)
            stopWith(Stop::TooLarge);
    });
    // Read as it comes, so the reply holds no second copy of a long answer.
    QObject::connect(r, &QNetworkReply::readyRead, &loop, [&] {
        if (stop != Stop::None)
            return;
        received += r->readAll();
        if (received.size() > limits.maxAnswerBytes)
            stopWith(Stop::TooLarge);
    });
    QObject::connect(r, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer overall;
    overall.setSingleShot(true);
    QObject::connect(&overall, &QTimer::timeout, &loop, [&] { stopWith(Stop::Deadline); });
    overall.start(std::chrono::milliseconds(qMax<qint64>(0, deadline.remainingTime())));

    if (!r->isFinished()) {
        InputDuringWait input;
        loop.exec();
    }

    // The wait also ends when the program is told to quit; what has arrived
    // by then is no answer.
    if (!r->isFinished()) {
        r->abort();
        throw RequestInterrupted("The request was interrupted.");
    }
    if (stop == Stop::Deadline)
        fail(QStringLiteral("The answer did not come within %1 s.").arg(limits.overallTimeoutMs / 1000.0));
    if (stop == Stop::TooLarge)
        fail(QStringLiteral("The answer is too large (over %1 MB).")
                 .arg(limits.maxAnswerBytes / (1024 * 1024)));

    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const auto error = r->error();
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
        fail(QStringLiteral("Read timed out."));
    if (error == QNetworkReply::ContentReSendError)
        fail(QStringLiteral("The service's answer is not HTTP."));
    if (error != QNetworkReply::NoError) {
        if (status >= 400)
            fail(httpStatusText(*r, status));
        fail(r->errorString());
    }

    Exchange answer;
    answer.status = status;
    if (followedRedirect(status)) {
        const QByteArray location = r->rawHeader("Location");
        if (location.isEmpty())
            fail(httpStatusText(*r, status));
        answer.location = r->url().resolved(QUrl::fromEncoded(location.trimmed()));
        return answer;
    }
    received += r->readAll();
    if (received.size() > limits.maxAnswerBytes)
        fail(QStringLiteral("The answer is too large (over %1 MB).")
                 .arg(limits.maxAnswerBytes / (1024 * 1024)));
    answer.body = std::move(received);
    answer.contentType = r->header(QNetworkRequest::ContentTypeHeader).toString();
    return answer;
}

} // namespace

SendHttpLimits& sendHttpLimits()
{
    static SendHttpLimits limits;
    return limits;
}

void SendHTTP(const QString& body, const QString& url, const AnswerHandler& handler)
{
    const SendHttpLimits limits = sendHttpLimits();
    const QDeadlineTimer deadline(limits.overallTimeoutMs);

    // A client for this request alone; it goes with the scope, also on failure.
    QNetworkAccessManager client;
    client.setProxy(QNetworkProxy::NoProxy);

    QNetworkRequest request{QUrl(url)};
    // Qt would turn a redirected POST into a GET; redirects are followed here.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setTransferTimeout(limits.readTimeoutMs);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    request.setRawHeader("Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    request.setRawHeader("User-Agent", "Mozilla/3.0 (compatible; Indy Library)");

    const QByteArray bytes = body.toLocal8Bit();
    QString answer;
    {
        WaitCursor busy;
        bool post = true;
        Exchange got = exchange(client, request, post, bytes, limits, deadline);
        for (int redirects = 0; followedRedirect(got.status); ++redirects) {
            if (redirects == limits.maxRedirects)
                fail(QStringLiteral("Too many redirects"));
            const QString scheme = got.location.scheme();
            if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
                fail(QStringLiteral("Redirected to an unsupported address: %1").arg(got.location.toString()));
            if (request.url().scheme() == QLatin1String("https") && scheme == QLatin1String("http"))
                fail(QStringLiteral("Redirected from a secure to an insecure address."));
            request.setUrl(got.location);
            // See Other names where to fetch the answer; the others ask for the
            // same request at the new address.
            if (got.status == 303)
                post = false;
            got = exchange(client, request, post, bytes, limits, deadline);
        }
        answer = decodeAnswer(got.body, got.contentType);
    }
    handler(answer);
    status(QStringLiteral("Соединение с сервером"), QStringLiteral("данные получены"), 0);
}
