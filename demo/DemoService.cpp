/*
 * Answers the demo operator protocol over HTTP on loopback. answer() maps a request body to a
 * status and JSON without any socket. listen() sets up QHttpServer routes that pass POST bodies to
 * answer(), rebuild the gzipped guide on each GET and serve icon files. It also sets iconBase_,
 * through which answer() points channel icons at the icon route. Each request, matched or not, is
 * logged to stderr.
 */
#include "demo/DemoService.h"

#include "demo/DemoGuide.h"

#include <QDateTime>
#include <QFile>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <stdexcept>

namespace {

DemoAnswer error(int status, const char* message)
{
    // Error replies carry the status and a compact {"error": message} body.
    QJsonObject body{{QStringLiteral("error"), QString::fromLatin1(message)}};
    return {status, QJsonDocument(body).toJson(QJsonDocument::Compact)};
}

} // namespace

QJsonArray readChannelFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    // A failure to open and any top-level value other than an array both throw.
    if (!doc.isArray())
        throw std::runtime_error(path.toStdString() + " is not a JSON array of channels: " +
                                 parseError.errorString().toStdString());
    return doc.array();
}

DemoService::DemoService(QJsonArray channels, QString pin)
    : channels_(std::move(channels)), pin_(std::move(pin))
{
}

DemoService::~DemoService() = default;

DemoAnswer DemoService::answer(const QByteArray& body) const
{
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject())
        return error(400, "the body is not a JSON object");
    const QJsonObject request = doc.object();
    const QJsonObject auth = request.value(QLatin1String("auth")).toObject();
    const QString ident = auth.value(QLatin1String("ident")).toString();

    // A channel-list request has a "req" object and a non-empty auth.ident. It is tested before
    // the PIN branch, so a body with both gets the list.
    if (request.value(QLatin1String("req")).isObject() && !ident.isEmpty()) {
        // The rewrite edits a copy, so channels_ keeps the file's URLs. While iconBase_ is empty,
        // they go out as read.
        QJsonArray listed = channels_;
        if (!iconBase_.isEmpty())
            for (QJsonValueRef v : listed) {
                QJsonObject c = v.toObject();
                const QString icon = c.value(QLatin1String("icon")).toString();
                // Keeps what follows the last '/': ".../logos/a.gif" becomes iconBase_ + "a.gif".
                // An icon without '/' is kept whole, and a missing icon gives iconBase_ alone.
                c.insert(QStringLiteral("icon"),
                         iconBase_ + icon.mid(icon.lastIndexOf(QLatin1Char('/')) + 1));
                v = c;
            }
        const QJsonObject result{{QStringLiteral("result"), QJsonArray{listed}}};
        return {200, QJsonDocument(result).toJson(QJsonDocument::Compact)};
    }
    if (auth.contains(QLatin1String("pincode"))) {
        // As operators' services answer: "false" in the answer lets the PIN
        // pass. The PIN itself goes nowhere, the log included.
        const QJsonValue pincode = auth.value(QLatin1String("pincode"));
        // Only a JSON string equal to pin_ passes; a number does not, even with the same digits.
        const bool accepted = pincode.isString() && pincode.toString() == pin_;
        // An accepted PIN gives {"error":false} and a rejected one {"error":true}, both with
        // status 200.
        const QJsonObject result{{QStringLiteral("error"), !accepted}};
        return {200, QJsonDocument(result).toJson(QJsonDocument::Compact)};
    }
    return error(400, "unknown request");
}

namespace {

// One line per request: when, what, how big, and the answer's status.
void logRequest(const QHttpServerRequest& request, int status)
{
    // The method is tried against the seven single-bit Method values in this order; no match logs
    // "?".
    static const char* const methods[] = {"GET", "PUT", "DELETE", "POST", "HEAD", "OPTIONS", "PATCH"};
    QByteArray method = "?";
    for (int i = 0; i < 7; ++i)
        if (request.method() == static_cast<QHttpServerRequest::Method>(1 << i))
            method = methods[i];
    QTextStream(stderr) << QDateTime::currentDateTime().toString(Qt::ISODateWithMs) << ' ' << method << ' '
                        << request.url().path() << ' ' << request.body().size() << " bytes -> " << status
                        << Qt::endl;
}

} // namespace

quint16 DemoService::listen(quint16 port)
{
    // Each call makes a new server, dropping any previous one and its routes.
    server_ = std::make_unique<QHttpServer>();
    server_->route(QStringLiteral("/index.php"), QHttpServerRequest::Method::Post,
                   [this](const QHttpServerRequest& request) {
                       const DemoAnswer a = answer(request.body());
                       logRequest(request, a.status);
                       return QHttpServerResponse(a.contentType, a.body,
                                                  static_cast<QHttpServerResponder::StatusCode>(a.status));
                   });
    server_->route(QStringLiteral("/epg.xml.gz"), QHttpServerRequest::Method::Get,
                   [this](const QHttpServerRequest& request) {
                       logRequest(request, 200);
                       // The guide is rebuilt on each request around the current time.
                       return QHttpServerResponse(
                           "application/gzip",
                           gzipped(demoGuide(channels_, QDateTime::currentSecsSinceEpoch())));
                   });
    // This route exists only when a folder was set before listen().
    if (!iconFolder_.isEmpty())
        server_->route(QStringLiteral("/ico/<arg>"), QHttpServerRequest::Method::Get,
                       [this](const QString& name, const QHttpServerRequest& request) {
                           QFile file(iconFolder_ + QLatin1Char('/') + name);
                           // Names with '/' or a leading '.' are refused, so only plain file names
                           // in the folder are opened. Those names and unopenable files get 404.
                           const bool found = !name.contains(QLatin1Char('/')) &&
                                              !name.startsWith(QLatin1Char('.')) &&
                                              file.open(QIODevice::ReadOnly);
                           logRequest(request, found ? 200 : 404);
                           if (!found)
                               return QHttpServerResponse(QHttpServerResponder::StatusCode::NotFound);
                           // Sent as image/gif, whatever the file holds.
                           return QHttpServerResponse("image/gif", file.readAll());
                       });
    // Anything else: another path, or another method on this one.
    server_->setMissingHandler([](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
        logRequest(request, 404);
        responder.write(QHttpServerResponder::StatusCode::NotFound);
    });
    // Returns 0 on failure. iconBase_ takes the port actually bound, which differs from port when
    // port is 0.
    const quint16 listening = server_->listen(QHostAddress::LocalHost, port);
    if (listening && !iconFolder_.isEmpty())
        iconBase_ = QStringLiteral("http://127.0.0.1:%1/ico/").arg(listening);
    return listening;
}
