#include "channels/SendHTTP.h"

#include "common/Status.h"

#include <QApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QUrl>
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

} // namespace

void SendHTTP(const QString& body, const QString& url, const AnswerHandler& handler)
{
    // A client for this request alone; it goes with the scope, also on failure.
    QNetworkAccessManager client;
    client.setProxy(QNetworkProxy::NoProxy);

    QNetworkRequest request{QUrl(url)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setTransferTimeout(sendHttpReadTimeoutMs);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    request.setRawHeader("Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    request.setRawHeader("User-Agent", "Mozilla/3.0 (compatible; Indy Library)");

    const QByteArray bytes = body.toLocal8Bit();
    std::unique_ptr<QNetworkReply> reply(client.post(request, bytes));
    {
        WaitCursor busy;
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    }

    // The wait can end early, when the program is closed meanwhile; what has
    // arrived by then is no answer.
    if (!reply->isFinished()) {
        reply->abort();
        throw TransportError("The request was interrupted.");
    }
    const auto error = reply->error();
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
        throw TransportError("Read timed out.");
    if (error != QNetworkReply::NoError) {
        const int httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (httpStatus >= 400) {
            const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
            throw TransportError(
                QStringLiteral("HTTP/1.1 %1 %2").arg(httpStatus).arg(reason).trimmed().toStdString());
        }
        throw TransportError(reply->errorString().toStdString());
    }

    const QString answer =
        decodeAnswer(reply->readAll(), reply->header(QNetworkRequest::ContentTypeHeader).toString());
    handler(answer);
    status(QStringLiteral("Соединение с сервером"), QStringLiteral("данные получены"), 0);
}
