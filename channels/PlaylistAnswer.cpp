#include "channels/PlaylistAnswer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <cmath>

QString jsonValueText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double d = value.toDouble();
        double whole = 0;
        if (std::modf(d, &whole) == 0.0 && std::fabs(d) < 9.2e18)
            return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    return {};
}

QString streamAddressPrefix(bool relayOn, const QString& relayText)
{
    return relayOn ? QStringLiteral("http://") + relayText + QStringLiteral("/udp/")
                   : QStringLiteral("udp://@");
}

QString composeStreamAddress(const QString& prefix, const QString& host, const QString& port)
{
    return prefix + host + QLatin1Char(':') + port;
}

QJsonArray channelArrayOf(const QByteArray& answer)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(answer, &error);
    if (error.error != QJsonParseError::NoError)
        throw PlaylistError("the answer is not JSON: " + error.errorString().toStdString());
    if (!doc.isObject())
        throw PlaylistError("the answer is not a JSON object");
    const QJsonValue result = doc.object().value(QLatin1String("result"));
    if (!result.isArray())
        throw PlaylistError("\"result\" is missing or not an array");

    const QJsonArray outer = result.toArray();
    QJsonArray channels = outer;
    for (const QJsonValue& element : outer) {
        if (!element.isArray())
            throw PlaylistError("an element of \"result\" is not an array");
        channels = element.toArray();
    }
    if (channels.isEmpty())
        throw PlaylistError("the channel array is empty");
    return channels;
}

ChannelMembers readChannelMembers(const QJsonValue& element)
{
    if (!element.isObject())
        throw PlaylistError("a channel is not a JSON object");
    const QJsonObject object = element.toObject();
    auto member = [&object](const char* name) {
        const auto it = object.constFind(QLatin1String(name));
        if (it == object.constEnd())
            throw PlaylistError(std::string("a channel lacks \"") + name + "\"");
        return jsonValueText(*it);
    };
    ChannelMembers m;
    // Read in this order so that the first missing member is the one reported.
    m.no = member("no");
    m.id = member("id");
    m.icon = member("icon");
    m.name = member("name");
    m.host = member("host");
    m.port = member("port");
    m.pincode = member("pincode");
    return m;
}
