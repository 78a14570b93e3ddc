/*
 * Generates the demo XMLTV guide from a fixed rotation of six shows, one show per half-hour slot,
 * and gzips it. demoProgrammeAt maps a channel's position and a time to a slot and its show.
 * demoGuide writes the channel elements, then each channel's programmes slot by slot through
 * demoProgrammeAt. gzipped packs the result for HTTP.
 */
#include "demo/DemoGuide.h"

#include <QDateTime>
#include <QJsonObject>
#include <QXmlStreamWriter>
#include <zlib.h>

namespace {

constexpr qint64 slotSecs = 30 * 60;

struct Show {
    const char* ru;
    const char* en;
    const char* desc;
};

// Each channel walks the list from its own place.
constexpr Show shows[] = {
    {"Новости", "News", "Главные события дня.\nПогода и курсы валют."},
    {"Кино", "Film", "Художественный фильм."},
    {"Спорт", "Sport", "Обзор матчей."},
    {"Погода", "Weather", "Прогноз на неделю."},
    {"Мультфильмы", "Cartoons", "Для детей и взрослых."},
    {"Ток-шоу", "Talk show", "Гости студии."},
};
// The length of the rotation. The slot number plus the channel index, modulo this, picks a slot's
// show.
constexpr int showCount = sizeof(shows) / sizeof(shows[0]);

// XMLTV time in UTC; for example, 0 gives 19700101000000 +0000.
QString xmltvTime(qint64 secs)
{
    return QDateTime::fromSecsSinceEpoch(secs, Qt::UTC).toString(QStringLiteral("yyyyMMddHHmmss")) +
           QStringLiteral(" +0000");
}

} // namespace

DemoProgramme demoProgrammeAt(int index, qint64 time)
{
    // The slot number comes from division rounded down, for negative times too. For time 4000:
    // slot 2, start 3600, stop 5400; at index 1 the show is shows[3], Weather.
    const qint64 slot = time >= 0 ? time / slotSecs : (time - slotSecs + 1) / slotSecs;
    const Show& show = shows[(slot + index) % showCount];
    return {slot * slotSecs, (slot + 1) * slotSecs, QString::fromUtf8(show.ru), QString::fromUtf8(show.en)};
}

QByteArray demoGuide(const QJsonArray& channels, qint64 time)
{
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("tv"));
    w.writeAttribute(QStringLiteral("generator-info-name"), QStringLiteral("quorvane-demo-service"));
    for (const QJsonValue& v : channels) {
        const QJsonObject c = v.toObject();
        w.writeStartElement(QStringLiteral("channel"));
        // Numeric and string ids both come out as text.
        w.writeAttribute(QStringLiteral("id"), c.value(QLatin1String("id")).toVariant().toString());
        w.writeStartElement(QStringLiteral("display-name"));
        w.writeAttribute(QStringLiteral("lang"), QStringLiteral("ru"));
        w.writeCharacters(c.value(QLatin1String("name")).toString());
        w.writeEndElement();
        w.writeEndElement();
    }
    for (int i = 0; i < channels.size(); ++i) {
        const QString id = channels.at(i).toObject().value(QLatin1String("id")).toVariant().toString();
        // Runs from two hours before time to 26 hours after it, one slot length per step. That
        // makes 56 steps in 56 consecutive slots; the first slot starts at or before time minus
        // two hours.
        for (qint64 t = time - 2 * 3600; t < time + 26 * 3600; t += slotSecs) {
            const DemoProgramme p = demoProgrammeAt(i, t);
            // Uses the same rotation as demoProgrammeAt, so the description belongs to the titles.
            const Show& show = shows[(p.start / slotSecs + i) % showCount];
            w.writeStartElement(QStringLiteral("programme"));
            w.writeAttribute(QStringLiteral("start"), xmltvTime(p.start));
            w.writeAttribute(QStringLiteral("stop"), xmltvTime(p.stop));
            w.writeAttribute(QStringLiteral("channel"), id);
            for (const auto& [lang, text] : {std::pair{"ru", p.title}, std::pair{"en", p.titleEn}}) {
                w.writeStartElement(QStringLiteral("title"));
                w.writeAttribute(QStringLiteral("lang"), QString::fromLatin1(lang));
                w.writeCharacters(text);
                w.writeEndElement();
            }
            w.writeStartElement(QStringLiteral("desc"));
            w.writeAttribute(QStringLiteral("lang"), QStringLiteral("ru"));
            w.writeCharacters(QString::fromUtf8(show.desc));
            w.writeEndElement();
            w.writeEndElement();
        }
    }
    w.writeEndDocument();
    return xml;
}

QByteArray gzipped(const QByteArray& plain)
{
    z_stream z{};
    // A window of 16 + MAX_WBITS makes zlib write a gzip header and trailer. A failed init gives
    // an empty array.
    if (deflateInit2(&z, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // deflateBound is the most deflate can output for this input, so one Z_FINISH call fits. The
    // buffer is cut to total_out afterwards.
    QByteArray out(static_cast<qsizetype>(deflateBound(&z, static_cast<uLong>(plain.size()))), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
    z.avail_in = static_cast<uInt>(plain.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(static_cast<qsizetype>(z.total_out));
    deflateEnd(&z);
    return out;
}
