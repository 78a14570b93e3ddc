// The guide reader on snippets of XMLTV: zones, matching, languages,
// overlaps and bad input; the bound on what it keeps.

#include "channels/Guide.h"
#include "demo/DemoGuide.h"

#include <QDateTime>
#include <QFile>
#include <QTest>
#include <cstdlib>
#include <ctime>

namespace {

// 2026-12-13 15:30:00 UTC; the tests run in a zone five hours ahead, so it
// is 20:30 on the local clock.
constexpr qint64 now = 1797175800;

// Builds one programme element from raw pieces. The stop attribute is left out only when stop is a
// null pointer, so an empty string still writes stop="" into the element.
QByteArray programme(const char* channel, const char* start, const char* stop, const QByteArray& inner)
{
    // Nothing is escaped here: channel, times and inner text go in as written. This is how rows
    // pass entity references such as &zz; through to the reader.
    QByteArray p = QByteArray("<programme channel=\"") + channel + "\" start=\"" + start + "\"";
    if (stop)
        p += QByteArray(" stop=\"") + stop + "\"";
    return p + ">" + inner + "</programme>";
}

// With no language the title carries no lang attribute. The language rows use that to fall back to
// the first title given.
QByteArray title(const char* text, const char* lang = nullptr)
{
    return (lang ? QByteArray("<title lang=\"") + lang + "\">" : QByteArray("<title>")) + text + "</title>";
}

// The names argument is display-name elements already built, placed inside the channel element as
// they are.
QByteArray channel(const char* id, const QByteArray& names)
{
    return QByteArray("<channel id=\"") + id + "\">" + names + "</channel>";
}

QByteArray displayName(const char* name)
{
    return QByteArray("<display-name>") + name + "</display-name>";
}

// The declaration and its newline take 39 bytes, so tv(x).mid(39) begins at "<tv>". The
// external-DTD row relies on that to put its own prologue in front.
QByteArray tv(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv>" + body + "</tv>\n";
}

// What the list shows for a channel: the line for the programme on now, or
// "-" when the guide has none for it.
QString shownLine(const Guide& guide, const QString& id, const QString& name, const QString& language)
{
    // Looks the channel up by id and name, as the list would; the result is null when neither
    // matches.
    const GuideChannel* c = guide.find(id, name);
    // Uses the fixed instant now, 15:30 UTC, so each row's expected line is the programme running
    // at that moment.
    const Programme* on = c ? nowNext(*c, now).now : nullptr;
    return on ? programmeLine(*on, language) : QStringLiteral("-");
}

// A guide made as it is read, never held whole: a programme, then one
// element whose text (or tag, comment, CDATA) runs for bodyBytes, then
// another programme.
class EndlessGuide : public QIODevice {
public:
    // The stream is three parts in turn: open, then bodyBytes made by repeating filler (its last
    // copy may be cut short), then close.
    EndlessGuide(QByteArray open, QByteArray filler, QByteArray close, qint64 bodyBytes)
        : m_open(std::move(open)), m_filler(std::move(filler)), m_close(std::move(close)), m_body(bodyBytes)
    {
        // Marks the device open for reading without calling open(), since there is nothing behind
        // it to open.
        setOpenMode(ReadOnly);
    }
    // Being sequential, the device gives the reader no size and no seeking, so it must take the
    // data as a stream.
    bool isSequential() const override { return true; }

protected:
    // m_at is the offset into the whole stream. Each branch maps it into open, the filler run or
    // close, and the loop fills until max bytes or the end.
    qint64 readData(char* data, qint64 max) override
    {
        qint64 n = 0;
        while (n < max) {
            if (m_at < m_open.size()) {
                data[n++] = m_open[m_at++];
            } else if (m_at < m_open.size() + m_body) {
                // The filler run is written in bulk: as many bytes as both the room left in data
                // and the run left allow.
                const qint64 k = std::min(max - n, m_open.size() + m_body - m_at);
                for (qint64 i = 0; i < k; ++i)
                    data[n + i] = m_filler[(m_at - m_open.size() + i) % m_filler.size()];
                n += k;
                m_at += k;
            } else if (m_at < m_open.size() + m_body + m_close.size()) {
                // The offset into close is m_at less the open part and the run.
                data[n++] = m_close[m_at++ - m_open.size() - m_body];
            } else {
                // Past close the loop stops, and a call made there returns 0, which ends the
                // stream.
                break;
            }
        }
        return n;
    }
    // Read-only: any write fails with -1.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_open, m_filler, m_close;
    qint64 m_body;
    // Bytes handed out so far. It only grows, so the device yields its stream once.
    qint64 m_at = 0;
};

// The process's peak resident size so far, in MiB.
double peakMiB()
{
    // The VmHWM line in this file is the resident high-water mark in kB. Where the file cannot be
    // opened the function returns 0, and the growth check then sees no growth.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// 18:00 at +0300 is 15:00 UTC, which is 20:00 in the tests' zone. It runs until 16:00 UTC, so it
// is on at now and shows as "20:00 Новости".
const QByteArray news = programme("1001", "20261213180000 +0300", "20261213190000 +0300", title("Новости"));

} // namespace

class TestGuide : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // First, while the process's peak is still low.
    void readingMemoryStaysBounded_data();
    void readingMemoryStaysBounded();
    void snippets_data();
    void snippets();
    void times_data();
    void times();
    void keptDataStaysUnderItsBound();
    void hugeDescriptionKeepsItsFirstLines();
    void nowNextAndBoundaries();
};

void TestGuide::initTestCase()
{
    // A fixed zone without summer time, five hours ahead of UTC.
    qputenv("TZ", "QRV-5");
    // tzset has the C library read the new TZ at once, before any local time is worked out.
    tzset();
}

void TestGuide::readingMemoryStaysBounded_data()
{
    // Each row is a prefix, a filler repeated to fill 128 MiB, and a suffix. laterProgrammeRead
    // says whether channel 2, placed after the long run, should be found.
    QTest::addColumn<QByteArray>("open");
    QTest::addColumn<QByteArray>("filler");
    QTest::addColumn<QByteArray>("close");
    QTest::addColumn<bool>("laterProgrammeRead");

    // In every row channel 1 comes before the long run, so it is found whatever the reader makes
    // of the run.
    const QByteArray first = "<tv>" + programme("1", "20261213150000", "20261213160000", title("A"));
    const QByteArray later = programme("2", "20261213150000", "20261213160000", title("B")) + "</tv>";
    // The text of a description 128 MiB long, with an entity reference repeated all through it.
    QTest::newRow("description") << first + "<programme channel=\"3\" start=\"20261213150000\"><desc>"
                                 << QByteArray("слово &amp; ") << "</desc></programme>" + later << true;
    // Inside CDATA the angle brackets and bare ampersands are plain text.
    QTest::newRow("CDATA") << first + "<programme channel=\"3\" start=\"20261213150000\"><desc><![CDATA["
                           << QByteArray("<слово> & ") << "]]></desc></programme>" + later << true;
    QTest::newRow("comment") << first + "<!--" << QByteArray("<x> ") << "-->" + later << true;
    // One start tag whose attributes run for 128 MiB. The row expects channel 2 not to be found
    // after it.
    QTest::newRow("tag") << first + "<programme channel=\"3\" " << QByteArray("a=\"1\" ") << "/>" + later
                         << false;
    // Opens an element every three bytes and closes none, nesting tens of millions deep. Here too
    // channel 2 is expected to be lost.
    QTest::newRow("nesting") << first << QByteArray("<a>") << later << false;
}

void TestGuide::readingMemoryStaysBounded()
{
    QFETCH(QByteArray, open);
    QFETCH(QByteArray, filler);
    QFETCH(QByteArray, close);
    QFETCH(bool, laterProgrammeRead);

    // 128 MB through the reader; what it holds meanwhile stays within a few
    // megabytes (a 256 KB run at most, the chunks, the few texts kept).
    const double before = peakMiB();
    // 128ll << 20 is 134,217,728 bytes of filler.
    EndlessGuide input(open, filler, close, 128ll << 20);
    const Guide guide = readGuide(input, now);
    // The peak is a high-water mark, so this is how far reading raised it above anything seen
    // before.
    const double grown = peakMiB() - before;
    QVERIFY2(grown < 16, qPrintable(QStringLiteral("peak grew by %1 MiB").arg(grown)));
    // An empty name, so the lookup goes by id alone.
    QVERIFY(guide.find(QStringLiteral("1"), {}));
    QCOMPARE(guide.find(QStringLiteral("2"), {}) != nullptr, laterProgrammeRead);
}

void TestGuide::snippets_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("line");
    // complete also stands for an empty problem text; snippets checks both against it.
    QTest::addColumn<bool>("complete");

    const QString ru = QStringLiteral("ru");
    const QString en = QStringLiteral("en");
    const QString first = QStringLiteral("Первый");

    // Zones: the same instant written three ways, shown on the local clock.
    QTest::newRow("zone +0300") << tv(news) << "1001" << first << ru << "20:00 Новости" << true;
    // 10:00 at -0500 is also 15:00 UTC.
    QTest::newRow("zone -0500") << tv(programme("1001", "20261213100000 -0500", "20261213110000 -0500",
                                                title("Новости")))
                                << "1001" << first << ru << "20:00 Новости" << true;
    // A time with no zone is read as UTC: 15:00 UTC, shown at 20:00 local.
    QTest::newRow("no zone is UTC") << tv(programme("1001", "20261213150000", "20261213160000",
                                                    title("Новости")))
                                    << "1001" << first << ru << "20:00 Новости" << true;
    // Twelve digits, with no seconds, still read as 15:00.
    QTest::newRow("minutes only") << tv(programme("1001", "202612131500 +0000", "202612131600 +0000",
                                                  title("Новости")))
                                  << "1001" << first << ru << "20:00 Новости" << true;
    QTest::newRow("gzip") << gzipped(tv(news)) << "1001" << first << ru << "20:00 Новости" << true;

    // Matching.
    const QByteArray named = channel("x1", displayName("  первый КАНАЛ ")) +
                             programme("x1", "20261213150000", "20261213160000", title("По имени"));
    // Id 999 is in no guide, so the channel is found by its name, with case and outer spaces
    // ignored.
    QTest::newRow("name, case and spaces ignored") << tv(named) << "999"
                                                   << "Первый канал" << ru << "20:00 По имени" << true;
    // The id 1001 and the name match different channels; the channel matched by id is the one
    // used.
    QTest::newRow("id before name") << tv(named + news) << "1001"
                                    << "Первый канал" << ru << "20:00 Новости" << true;
    QTest::newRow("no match") << tv(named) << "999"
                              << "Второй канал" << ru << "-" << true;
    // Channel 1001 has no channel element, only programmes naming it, and it is still found by id.
    QTest::newRow("undeclared channel, by id") << tv(news) << "1001"
                                               << "" << ru << "20:00 Новости" << true;
    // An empty id and an empty name find nothing, even for a channel known only from its
    // programmes.
    QTest::newRow("empty id matches no undeclared channel") << tv(news) << ""
                                                            << "" << ru << "-" << true;

    // Languages.
    const QByteArray both =
        programme("1001", "20261213150000", "20261213160000",
                  title("Nachrichten", "de") + title("News", "en") + title("Вести", "ru"));
    QTest::newRow("ru preferred") << tv(both) << "1001" << first << ru << "20:00 Вести" << true;
    QTest::newRow("en preferred") << tv(both) << "1001" << first << en << "20:00 News" << true;
    // There is no Russian title, so the first title given, the German one, is used.
    QTest::newRow("else the first") << tv(programme("1001", "20261213150000", "20261213160000",
                                                    title("Nachrichten", "de") + title("News", "en")))
                                    << "1001" << first << ru << "20:00 Nachrichten" << true;
    // A preferred "en" matches a title tagged "en-GB".
    QTest::newRow("region subtag") << tv(programme("1001", "20261213150000", "20261213160000",
                                                   title("Nachrichten", "de") + title("News", "en-GB")))
                                   << "1001" << first << en << "20:00 News" << true;

    // Overlaps and missing stops.
    QTest::newRow("overlap: the later one is on")
        << tv(programme("1001", "20261213150000", "20261213170000", title("A")) +
              programme("1001", "20261213152000", "20261213160000", title("B")))
        << "1001" << first << ru << "20:20 B" << true;
    // With equal starts, the programme that comes first in the file is the one on.
    QTest::newRow("same start: the first given")
        << tv(programme("1001", "20261213150000", "20261213160000", title("A")) +
              programme("1001", "20261213150000", "20261213170000", title("B")))
        << "1001" << first << ru << "20:00 A" << true;
    // Neither has a stop, so A lasts until B starts at 16:00 and is on at 15:30.
    QTest::newRow("no stop: until the next") << tv(programme("1001", "20261213150000", nullptr, title("A")) +
                                                   programme("1001", "20261213160000", nullptr, title("B")))
                                             << "1001" << first << ru << "20:00 A" << true;
    // A starts at 14:00 and is ended by B at 15:00, so at 15:30 B is on.
    QTest::newRow("no stop, ended by the next")
        << tv(programme("1001", "20261213140000", nullptr, title("A")) +
              programme("1001", "20261213150000", nullptr, title("B")))
        << "1001" << first << ru << "20:00 B" << true;
    // A stop earlier than the start is dropped. A then has nothing after it and counts as on at
    // 15:30.
    QTest::newRow("stop before start reads as none")
        << tv(programme("1001", "20261213150000", "20261213140000", title("A"))) << "1001" << first << ru
        << "20:00 A" << true;
    // Month 13 cannot be parsed, so the programme is not kept.
    QTest::newRow("bad time: dropped")
        << tv(programme("1001", "20261313150000", "20261313160000", title("A"))) << "1001" << first << ru
        << "-" << true;
    // A zone given by name rather than as a numeric offset drops the programme.
    QTest::newRow("named zone: dropped")
        << tv(programme("1001", "20261213150000 MSK", "20261213160000 MSK", title("A"))) << "1001" << first
        << ru << "-" << true;

    // Bad input: what came before the fault is kept.
    QTest::newRow("malformed after one programme")
        << QByteArray("<tv>" + news + "<programme start=\"1\" <<<</tv>") << "1001" << first << ru
        << "20:00 Новости" << false;
    // tv(news).size() counts the 6 bytes of "</tv>\n", so the cut falls 46 bytes into the second
    // programme and leaves the first one whole.
    QTest::newRow("truncated") << tv(news + news).left(tv(news).size() + 40) << "1001" << first << ru
                               << "20:00 Новости" << false;
    // The gzip stream cut to its first 120 bytes is expected to give no programme and an
    // incomplete guide.
    QTest::newRow("truncated gzip") << gzipped(tv(news + programme("1001", "20261213160000", "20261213170000",
                                                                   title(QByteArray(3000, 'x').constData()))))
                                           .left(120)
                                    << "1001" << first << ru << "-" << false;
    // Starts with the two bytes that open a gzip stream, followed by text that is not one.
    QTest::newRow("not a guide") << QByteArray("\x1f\x8b garbage") << "1001" << first << ru << "-" << false;
    // Empty input counts as a failure, not as an empty complete guide.
    QTest::newRow("empty") << QByteArray() << "1001" << first << ru << "-" << false;
    // The three nested entities would expand &c; into 10 × 10 × 10 = 1000 characters. The row
    // expects no programme kept and the guide incomplete.
    QTest::newRow("billion laughs")
        << QByteArray(
               "<?xml version=\"1.0\"?><!DOCTYPE tv [<!ENTITY a \"aaaaaaaaaa\">"
               "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c "
               "\"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
               "<tv><programme channel=\"1001\" start=\"20261213150000\"><title>&c;</title></programme></tv>")
        << "1001" << first << ru << "-" << false;
    // The second programme's title uses an entity that is never declared. Reading stops there and
    // the first programme is kept.
    QTest::newRow("undeclared entity") << tv(news + programme("1001", "20261213160000", "", title("&zz;")))
                                       << "1001" << first << ru << "20:00 Новости" << false;
    // mid(39) drops tv()'s own declaration so the DOCTYPE follows a new one. A guide naming an
    // external DTD is still read whole.
    QTest::newRow("external DTD is not fetched")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE tv SYSTEM \"xmltv.dtd\">" + tv(news).mid(39))
        << "1001" << first << ru << "20:00 Новости" << true;
}

void TestGuide::snippets()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, id);
    QFETCH(QString, name);
    QFETCH(QString, language);
    QFETCH(QString, line);
    QFETCH(bool, complete);

    const Guide guide = readGuide(xml, now);
    QCOMPARE(shownLine(guide, id, name, language), line);
    QCOMPARE(guide.complete, complete);
    // A problem text is given exactly when the guide is incomplete.
    QCOMPARE(guide.problem.isEmpty(), complete);
}

void TestGuide::times_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("secs"); // -1: not a time

    // 18:30 at +0300 is 15:30 UTC, the tests' now.
    QTest::newRow("+0300") << "20261213183000 +0300" << qint64(1797175800);
    // 06:00 at -0930 plus 9 h 30 min is 15:30 UTC again.
    QTest::newRow("-0930") << "20261213060000 -0930" << qint64(1797175800);
    QTest::newRow("Z") << "20261213153000 Z" << qint64(1797175800);
    // Ten digits give hours only: 15:00 UTC, 1800 s before now.
    QTest::newRow("hours only") << "2026121315" << qint64(1797174000);
    // 2028 is a leap year, so 29 February exists. 2027 is not, and the next row is rejected.
    QTest::newRow("leap day") << "20280229000000 +0000" << qint64(1835395200);
    QTest::newRow("no leap day") << "20270229000000 +0000" << qint64(-1);
    QTest::newRow("odd digits") << "202612131" << qint64(-1);
    // Hour 24 is rejected rather than rolled into the next day.
    QTest::newRow("hour 24") << "20261213240000" << qint64(-1);
    QTest::newRow("zone too far") << "20261213150000 +1500" << qint64(-1);
    QTest::newRow("zone without sign") << "20261213150000 0300" << qint64(-1);
    QTest::newRow("empty") << "" << qint64(-1);
}

void TestGuide::times()
{
    QFETCH(QString, text);
    QFETCH(qint64, secs);
    // value_or(-1) turns a rejected text into the -1 that marks it in the table.
    QCOMPARE(parseXmltvTime(text).value_or(-1), secs);
}

void TestGuide::keptDataStaysUnderItsBound()
{
    // 2000 channels of 48 half-hour programmes each, all in the window.
    QByteArray body;
    // 2000 × 48 = 96,000 programmes.
    for (int c = 0; c < 2000; ++c)
        for (int h = 0; h < 48; ++h) {
            // Programme h starts at now − 30 min + h × 30 min: the first at 15:00 UTC, the last 23
            // hours after now.
            const QByteArray start = QDateTime::fromSecsSinceEpoch(now - 1800 + h * 1800, Qt::UTC)
                                         .toString(QStringLiteral("yyyyMMddHHmmss"))
                                         .toLatin1();
            // No stops, so each programme lasts until the next one on its channel.
            body += programme(QByteArray::number(c).constData(), start.constData(), nullptr,
                              title("Программа с длинным названием") + "<desc>Описание</desc>");
        }
    GuideLimits limits;
    // A bound of 1 MiB, which the 96,000 programmes overrun.
    limits.keptBytes = 1 << 20;
    const Guide guide = readGuide(tv(body), now, limits);
    // Reaching the bound leaves the guide marked incomplete.
    QVERIFY(!guide.complete);
    QVERIFY2(guide.keptBytes <= limits.keptBytes, qPrintable(QString::number(guide.keptBytes)));
    // Reading fills up to the bound rather than stopping early: more than 1000 programmes are
    // kept.
    QVERIFY(guide.programmeCount() > 1000);
    // The same guide with the default bound is read whole.
    const Guide whole = readGuide(tv(body), now);
    QVERIFY(whole.complete);
    QVERIFY(whole.keptBytes <= GuideLimits{}.keptBytes);
    QCOMPARE(whole.programmeCount(), 2000 * 48);
}

void TestGuide::hugeDescriptionKeepsItsFirstLines()
{
    // The text starts with a newline, pads its first line with spaces and has one blank line. Then
    // come 20 MiB of x as a fifth line.
    const QByteArray desc =
        "<desc>\n  Первая строка  \n\nВторая\nТретья\nЧетвёртая\n" + QByteArray(20 << 20, 'x') + "</desc>";
    const QByteArray longTitle = "<title>" + QByteArray(1 << 20, 't') + "</title>";
    const Guide guide =
        readGuide(tv(programme("1001", "20261213150000", "20261213160000", longTitle + desc)), now);
    // Cutting long texts short does not make the guide incomplete.
    QVERIFY(guide.complete);
    const Programme* on = nowNext(*guide.find(QStringLiteral("1001"), {}), now).now;
    QVERIFY(on);
    // Only the first three non-blank lines are kept, each trimmed, joined by newlines.
    QCOMPARE(on->desc.first, QStringLiteral("Первая строка\nВторая\nТретья"));
    QCOMPARE(on->title.first.size(), GuideLimits{}.titleChars);
    // Under 4096 bytes are kept from over 21 MiB of title and description.
    QVERIFY(guide.keptBytes < 4096);
}

void TestGuide::nowNextAndBoundaries()
{
    // A gap between 16:00 and 17:00 UTC, then the last programme.
    const Guide guide = readGuide(tv(programme("1", "20261213150000", "20261213160000", title("A")) +
                                     programme("1", "20261213170000", "20261213180000", title("B"))),
                                  now);
    const GuideChannel& c = *guide.find(QStringLiteral("1"), {});
    // at16 is 16:00 UTC, since now is 15:30; at17 and at18 are one and two hours later.
    const qint64 at16 = now + 30 * 60, at17 = at16 + 3600, at18 = at17 + 3600;
    QCOMPARE(nowNext(c, now).now->title.first, QStringLiteral("A"));
    // next is B even with a gap between them.
    QCOMPARE(nowNext(c, now).next->title.first, QStringLiteral("B"));
    // From inside A, the next boundary is A's end.
    QCOMPARE(nextBoundary(c, now).value_or(0), at16);
    // In the gap nothing is on, and B starts next.
    QVERIFY(!nowNext(c, at16).now);
    // In the gap, the next boundary is B's start.
    QCOMPARE(nextBoundary(c, at16).value_or(0), at17);
    QCOMPARE(nowNext(c, at17).now->title.first, QStringLiteral("B"));
    // B is the last programme, so nothing follows it.
    QVERIFY(!nowNext(c, at17).next);
    QCOMPARE(nextBoundary(c, at17).value_or(0), at18);
    // After the last end there is no boundary left.
    QVERIFY(!nextBoundary(c, at18));
}

// Runs under a core application, with no GUI.
QTEST_GUILESS_MAIN(TestGuide)
#include "tst_guide.moc"
