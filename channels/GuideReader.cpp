// Reading an XMLTV guide as a stream: the input goes through in chunks
// (decompressed on the way when it is gzip), the XML reader gets each chunk
// as it comes, and only what falls in the kept window is stored, within the
// limits. Nothing is expanded: a document that declares entities is not read.
//
// The XML reader holds a whole text, tag, comment or CDATA section before it
// hands it over, so a run of bytes longer than runBytes is cut before it
// reaches the reader (a text just gets shorter; a cut tag is malformed and
// ends the reading there), and elements nest at most maxDepth deep. With the
// two chunk buffers that bounds the reader's own memory to a few megabytes
// beside what it keeps.

#include "channels/Guide.h"
#include "channels/GuideInput.h"

#include <QBuffer>
#include <QHash>
#include <QIODevice>
#include <QXmlStreamReader>
#include <algorithm>

namespace {

constexpr int maxDepth = 32;

bool digitsAt(QStringView s, qsizetype at, qsizetype count, int& value)
{
    value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c - u'0');
    }
    return true;
}

// Days from 1970-01-01 to a proleptic Gregorian date.
qint64 daysFromCivil(qint64 y, int m, int d)
{
    y -= m <= 2;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

int daysInMonth(int y, int m)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

// The language's primary subtag in lower case: "ru-RU" → "ru".
QString primaryLanguage(QStringView lang)
{
    const qsizetype dash = lang.indexOf(QLatin1Char('-'));
    return (dash < 0 ? lang : lang.left(dash)).trimmed().toString().toLower();
}

// The first lines of a description, within the limits.
QString firstLines(const QString& text, const GuideLimits& limits)
{
    QStringList lines;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        lines << trimmed.toString();
        if (lines.size() == limits.descLines)
            break;
    }
    return lines.join(QLatin1Char('\n')).left(limits.descChars);
}

qint64 textBytes(const QString& s)
{
    // Characters plus the string's header, when it holds any.
    return s.isEmpty() ? 0 : 32 + 2 * s.size();
}

qint64 textBytes(const GuideText& t)
{
    // A text in two roles is one string, shared.
    auto more = [&t](const QString& s) { return s.constData() == t.first.constData() ? 0 : textBytes(s); };
    return textBytes(t.first) + more(t.ru) + more(t.en);
}

void addText(GuideText& t, const QString& lang, const QString& text)
{
    if (text.isEmpty())
        return;
    if (t.first.isEmpty())
        t.first = text;
    if (lang == QLatin1String("ru") && t.ru.isEmpty())
        t.ru = text;
    else if (lang == QLatin1String("en") && t.en.isEmpty())
        t.en = text;
}

class XmltvReader {
public:
    XmltvReader(Guide& guide, qint64 now, const GuideLimits& limits)
        : m_guide(guide), m_limits(limits), m_windowStart(now - limits.keepBeforeSecs),
          m_windowEnd(now + limits.keepAfterSecs)
    {
    }

    // Reads what the reader has; false once reading has to stop.
    bool readAvailable(QXmlStreamReader& xml)
    {
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (xml.hasError())
                return xml.error() == QXmlStreamReader::PrematureEndOfDocumentError ||
                       stop(xml.errorString());
            switch (token) {
            case QXmlStreamReader::DTD:
                if (!xml.entityDeclarations().isEmpty())
                    return stop(QStringLiteral("the guide declares entities"));
                break;
            case QXmlStreamReader::StartElement:
                if (++m_depth > maxDepth)
                    return stop(QStringLiteral("the guide nests elements too deep"));
                startElement(xml);
                break;
            case QXmlStreamReader::Characters:
                if (m_field != Field::None && m_text.size() < m_fieldCap)
                    m_text += xml.text().left(m_fieldCap - m_text.size());
                break;
            case QXmlStreamReader::EndElement:
                --m_depth;
                if (!endElement(xml.name()))
                    return false;
                break;
            default:
                break;
            }
        }
        return true;
    }

    bool stop(const QString& problem)
    {
        m_guide.complete = false;
        m_guide.problem = problem;
        return false;
    }

    void finish()
    {
        qint64 kept = 0;
        for (GuideChannel& c : m_guide.channels) {
            auto& p = c.programmes;
            std::stable_sort(p.begin(), p.end(),
                             [](const Programme& a, const Programme& b) { return a.start < b.start; });
            // Two at the same start: the first given stays.
            p.erase(std::unique(p.begin(), p.end(),
                                [](const Programme& a, const Programme& b) { return a.start == b.start; }),
                    p.end());
            for (size_t i = 0; i < p.size(); ++i) {
                const bool hasNext = i + 1 < p.size();
                if (p[i].stop <= p[i].start)
                    p[i].stop = hasNext ? p[i + 1].start : p[i].start + m_limits.openEndSecs;
                // An overlap ends the earlier programme where the next begins.
                if (hasNext && p[i].stop > p[i + 1].start)
                    p[i].stop = p[i + 1].start;
            }
            const qint64 from = m_windowStart;
            p.erase(std::remove_if(p.begin(), p.end(), [from](const Programme& x) { return x.stop <= from; }),
                    p.end());
            p.shrink_to_fit();
            kept += channelBytes(c);
            for (const Programme& x : p)
                kept += programmeBytes(x);
        }
        m_guide.keptBytes = kept;
        m_guide.index();
    }

private:
    enum class Field { None, Name, Title, Desc };

    static qint64 programmeBytes(const Programme& p)
    {
        return static_cast<qint64>(sizeof(Programme)) + textBytes(p.title) + textBytes(p.desc);
    }
    static qint64 channelBytes(const GuideChannel& c)
    {
        qint64 n = static_cast<qint64>(sizeof(GuideChannel)) + 64 + textBytes(c.id);
        for (const QString& name : c.names)
            n += 8 + textBytes(name);
        return n;
    }

    void startElement(const QXmlStreamReader& xml)
    {
        const QStringView name = xml.name();
        const QXmlStreamAttributes attributes = xml.attributes();
        if (name == QLatin1String("channel") && !m_inProgramme) {
            m_inChannel = true;
            m_channel = channelFor(attributes.value(QLatin1String("id")));
        } else if (name == QLatin1String("programme")) {
            startProgramme(attributes);
        } else if (m_inChannel && m_channel >= 0 && name == QLatin1String("display-name")) {
            beginText(Field::Name, attributes, m_limits.titleChars);
        } else if (m_inProgramme && m_keep && name == QLatin1String("title")) {
            beginText(Field::Title, attributes, m_limits.titleChars);
        } else if (m_inProgramme && m_keep && name == QLatin1String("desc")) {
            // Room for the lines kept, with their surrounding spaces.
            beginText(Field::Desc, attributes, 4 * m_limits.descChars);
        }
    }

    void beginText(Field field, const QXmlStreamAttributes& attributes, int cap)
    {
        m_field = field;
        m_fieldCap = cap;
        m_lang = primaryLanguage(attributes.value(QLatin1String("lang")));
        m_text.clear();
    }

    void startProgramme(const QXmlStreamAttributes& attributes)
    {
        m_inProgramme = true;
        m_programme = Programme{};
        const auto start = parseXmltvTime(attributes.value(QLatin1String("start")));
        const auto stop = parseXmltvTime(attributes.value(QLatin1String("stop")));
        const QStringView channel = attributes.value(QLatin1String("channel"));
        // Without a stop it may last until the next one, but not beyond the open end.
        m_keep =
            start && !channel.isEmpty() && *start < m_windowEnd &&
            (stop && *stop > *start ? *stop > m_windowStart : *start + m_limits.openEndSecs > m_windowStart);
        if (!m_keep)
            return;
        m_programme.start = *start;
        m_programme.stop = stop.value_or(0);
        m_programmeChannel = channel.toString();
    }

    bool endElement(QStringView name)
    {
        if (m_field != Field::None && (name == QLatin1String("display-name") ||
                                       name == QLatin1String("title") || name == QLatin1String("desc"))) {
            const Field field = std::exchange(m_field, Field::None);
            if (field == Field::Name) {
                GuideChannel& c = m_guide.channels[static_cast<size_t>(m_channel)];
                const QString text = m_text.trimmed();
                if (!text.isEmpty() && c.names.size() < m_limits.namesPerChannel) {
                    const qint64 more = 8 + textBytes(text);
                    if (m_kept + more > m_limits.keptBytes)
                        return stop(QStringLiteral("the guide is larger than the bound on what is kept"));
                    m_kept += more;
                    c.names << text;
                }
            } else if (field == Field::Title) {
                addText(m_programme.title, m_lang, m_text.trimmed());
            } else {
                addText(m_programme.desc, m_lang, firstLines(m_text, m_limits));
            }
        } else if (name == QLatin1String("channel") && m_inChannel) {
            m_inChannel = false;
            m_channel = -1;
        } else if (name == QLatin1String("programme") && m_inProgramme) {
            m_inProgramme = false;
            if (m_keep && !addProgramme())
                return false;
        }
        return true;
    }

    bool addProgramme()
    {
        const qint64 more = programmeBytes(m_programme);
        if (m_kept + more > m_limits.keptBytes)
            return stop(QStringLiteral("the guide is larger than the bound on what is kept"));
        const int c = channelFor(m_programmeChannel);
        if (c < 0)
            return m_guide.complete;
        m_kept += more;
        m_guide.channels[static_cast<size_t>(c)].programmes.push_back(std::move(m_programme));
        return true;
    }

    // The index of the channel with this id, made when it is new; -1 when
    // the id is unusable or there is no room.
    int channelFor(QStringView id)
    {
        if (id.isEmpty() || id.size() > m_limits.idChars)
            return -1;
        const QString key = id.toString();
        if (auto it = m_channels.constFind(key); it != m_channels.constEnd())
            return *it;
        GuideChannel channel;
        channel.id = key;
        const qint64 more = channelBytes(channel) + 2 * (64 + textBytes(key)); // and its lookups
        if (m_kept + more > m_limits.keptBytes) {
            stop(QStringLiteral("the guide is larger than the bound on what is kept"));
            return -1;
        }
        m_kept += more;
        m_guide.channels.push_back(std::move(channel));
        const int index = static_cast<int>(m_guide.channels.size()) - 1;
        m_channels.insert(key, index);
        return index;
    }

    Guide& m_guide;
    const GuideLimits& m_limits;
    const qint64 m_windowStart;
    const qint64 m_windowEnd;
    qint64 m_kept = 0;
    int m_depth = 0;
    QHash<QString, int> m_channels;

    bool m_inChannel = false;
    int m_channel = -1;
    bool m_inProgramme = false;
    bool m_keep = false;
    Programme m_programme;
    QString m_programmeChannel;

    Field m_field = Field::None;
    int m_fieldCap = 0;
    QString m_lang;
    QString m_text;
};

} // namespace

std::optional<qint64> parseXmltvTime(QStringView text)
{
    text = text.trimmed();
    qsizetype digits = 0;
    while (digits < text.size() && text[digits].isDigit())
        ++digits;
    // Date, then hours, minutes and seconds as far as given.
    if (digits < 8 || digits > 14 || digits % 2 != 0)
        return std::nullopt;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    digitsAt(text, 0, 4, y);
    digitsAt(text, 4, 2, mo);
    digitsAt(text, 6, 2, d);
    if (digits >= 10)
        digitsAt(text, 8, 2, h);
    if (digits >= 12)
        digitsAt(text, 10, 2, mi);
    if (digits >= 14)
        digitsAt(text, 12, 2, s);
    if (mo < 1 || mo > 12 || d < 1 || d > daysInMonth(y, mo) || h > 23 || mi > 59 || s > 60)
        return std::nullopt;

    QStringView zone = text.mid(digits).trimmed();
    int offset = 0;
    if (!zone.isEmpty() && zone != QLatin1String("Z") && zone != QLatin1String("UTC") &&
        zone != QLatin1String("GMT")) {
        int zh = 0, zm = 0;
        if (zone.size() != 5 || (zone[0] != QLatin1Char('+') && zone[0] != QLatin1Char('-')) ||
            !digitsAt(zone, 1, 2, zh) || !digitsAt(zone, 3, 2, zm) || zh > 14 || zm > 59)
            return std::nullopt;
        offset = (zh * 3600 + zm * 60) * (zone[0] == QLatin1Char('-') ? -1 : 1);
    }
    return daysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s - offset;
}

Guide readGuide(QIODevice& in, qint64 now, const GuideLimits& limits, const std::atomic<bool>* cancel)
{
    Guide guide;
    XmltvReader reader(guide, now, limits);
    ChunkSource source(in, limits.inputBytes);
    RunLimiter limiter;
    QXmlStreamReader xml;
    QByteArray chunk;
    bool reading = true;
    while (reading && source.next(chunk)) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            return Guide{};
        xml.addData(limiter.filter(chunk));
        reading = reader.readAvailable(xml);
    }
    if (reading) {
        if (!source.problem().isEmpty())
            reader.stop(source.problem());
        else if (xml.hasError() || !xml.atEnd())
            reader.stop(QStringLiteral("the guide ends early"));
    }
    reader.finish();
    return guide;
}

Guide readGuide(const QByteArray& bytes, qint64 now, const GuideLimits& limits)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readGuide(buffer, now, limits);
}
