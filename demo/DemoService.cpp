#include "demo/DemoService.h"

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

    if (request.value(QLatin1String("req")).isObject() && !ident.isEmpty()) {
        const QJsonObject result{{QStringLiteral("result"), QJsonArray{channels_}}};
        return {200, QJsonDocument(result).toJson(QJsonDocument::Compact)};
    }
    if (auth.contains(QLatin1String("pincode"))) {
        // The client reads "false" in the answer as "the PIN is not refused".
        const bool accepted = auth.value(QLatin1String("pincode")).toString() == pin_;
        const QJsonObject result{
            {QStringLiteral("result"), QJsonObject{{QStringLiteral("refused"), !accepted}}}};
        return {200, QJsonDocument(result).toJson(QJsonDocument::Compact)};
    }
    return error(400, "unknown request");
}

quint16 DemoService::listen(quint16 port)
{
    server_ = std::make_unique<QHttpServer>();
    server_->route(QStringLiteral("/index.php"), QHttpServerRequest::Method::Post,
                   [this](const QHttpServerRequest& request) {
                       const DemoAnswer a = answer(request.body());
                       QTextStream(stderr)
                           << QDateTime::currentDateTime().toString(Qt::ISODateWithMs) << " POST /index.php "
                           << request.body().size() << " bytes -> " << a.status << Qt::endl;
                       return QHttpServerResponse(a.contentType, a.body,
                                                  static_cast<QHttpServerResponder::StatusCode>(a.status));
                   });
    return server_->listen(QHostAddress::LocalHost, port);
}
