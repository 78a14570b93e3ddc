// The guide in the channel list, with a driven clock: the programme line and
// the tooltip of each item, the change at a programme's end, the language,
// and items that come after the guide.

#include "channels/ChannelListExchange.h"
#include "channels/ChannelListModel.h"
#include "channels/ClientDataSet.h"
#include "channels/GuideLines.h"
#include "channels/TPLListBox.h"
#include "channels/TPLListBoxItem.h"

#include <QTest>
#include <cstdlib>
#include <ctime>

namespace {

// 2026-12-13 15:30:00 UTC, 20:30 on the tests' clock (five hours ahead).
constexpr qint64 t0 = 1797175800;

QByteArray guideXml()
{
    // Channel 1001 by id; "Второй" by name; "Третий" is in no guide.
    return "<tv><channel id=\"ch2\"><display-name>второй</display-name></channel>"
           "<programme channel=\"1001\" start=\"20261213150000 +0000\" stop=\"20261213160000 +0000\">"
           "<title lang=\"ru\">Новости</title><title lang=\"en\">News</title>"
           "<desc lang=\"ru\">Главное за день.\nВторая строка.</desc></programme>"
           "<programme channel=\"1001\" start=\"20261213160000 +0000\" stop=\"20261213170000 +0000\">"
           "<title lang=\"ru\">Погода &amp; &lt;климат&gt;</title></programme>"
           "<programme channel=\"ch2\" start=\"20261213140000 +0000\" stop=\"20261213154500 +0000\">"
           "<title>Кино</title></programme></tv>";
}

} // namespace

class TestGuideLines : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void linesAndToolTips();
    void theLineChangesAtTheBoundary();
    void languageChoosesTheTitle();
    void itemsAddedAfterTheGuide();
    void withoutAGuideThePlaceholderStays();

private:
    void addChannel(const QString& id, const QString& name);
    QString line(int row) const;
    QString toolTip(int row) const;

    std::unique_ptr<TPLListBox> m_pl;
    ClientDataSet m_table;
    qint64 m_nowMs = t0 * 1000;
    std::unique_ptr<GuideLines> m_lines;
};

void TestGuideLines::initTestCase()
{
    qputenv("TZ", "QRV-5");
    tzset();
}

void TestGuideLines::init()
{
    m_pl = std::make_unique<TPLListBox>();
    m_table.EmptyDataSet();
    m_nowMs = t0 * 1000;
    m_lines = std::make_unique<GuideLines>(*m_pl, [this] { return m_nowMs; });
    addChannel(QStringLiteral("1001"), QStringLiteral("Первый"));
    addChannel(QStringLiteral("7"), QStringLiteral(" ВТОРОЙ "));
    addChannel(QStringLiteral("8"), QStringLiteral("Третий"));
}

void TestGuideLines::cleanup()
{
    m_lines.reset();
    m_pl.reset();
}

void TestGuideLines::addChannel(const QString& id, const QString& name)
{
    m_table.AppendRecord(QString::number(m_table.RecordCount() + 1), id, QString(), name,
                         QStringLiteral("udp://@239.0.0.1:1234"), QString());
    pl_set(*m_pl, m_table);
}

QString TestGuideLines::line(int row) const
{
    return m_pl->model()->index(row, 0).data(ChannelListModel::ProgrammeRole).toString();
}

// The guide's part of an item's tooltip; the list shows it after the
// channel's name, number and address.
QString TestGuideLines::toolTip(int row) const
{
    return m_pl->ItemByIndex(row)->toolTip();
}

void TestGuideLines::linesAndToolTips()
{
    m_lines->setGuide(std::make_shared<Guide>(readGuide(guideXml(), t0)));
    QCOMPARE(line(0), QStringLiteral("20:00 Новости"));
    QCOMPARE(line(1), QStringLiteral("19:00 Кино"));
    QCOMPARE(line(2), GuideLines::placeholder());

    // Now and next, with times and description lines, as escaped rich text.
    const QString tip = toolTip(0);
    QVERIFY2(tip.contains(QStringLiteral("20:00–21:00 Новости")), qPrintable(tip));
    QVERIFY2(tip.contains(QStringLiteral("Главное за день.<br>Вторая строка.")), qPrintable(tip));
    QVERIFY2(tip.contains(QStringLiteral("21:00–22:00 Погода &amp; &lt;климат&gt;")), qPrintable(tip));
    QVERIFY(tip.indexOf(QStringLiteral("Новости")) < tip.indexOf(QStringLiteral("Погода")));
    QCOMPARE(toolTip(2), QString());
    const QString shown = m_pl->model()->index(0, 0).data(Qt::ToolTipRole).toString();
    QVERIFY2(shown.contains(m_pl->ItemByIndex(0)->chD()) && shown.endsWith(tip), qPrintable(shown));
}

void TestGuideLines::theLineChangesAtTheBoundary()
{
    m_lines->setGuide(std::make_shared<Guide>(readGuide(guideXml(), t0)));
    // The soonest end among the items: "Кино" at 15:45 UTC.
    const qint64 at1545 = (t0 + 15 * 60) * 1000;
    QCOMPARE(m_lines->nextRefreshAt(), at1545);
    QVERIFY(m_lines->timer().isActive());
    QVERIFY(std::abs(m_lines->timer().remainingTime() - 15 * 60 * 1000) < 1000);
    // A timer that fires a little early changes nothing and waits out the rest.
    m_nowMs = at1545 - 20;
    m_lines->refresh();
    QCOMPARE(line(1), QStringLiteral("19:00 Кино"));
    QCOMPARE(m_lines->nextRefreshAt(), at1545);

    m_nowMs = at1545;
    m_lines->refresh();
    QCOMPARE(line(1), GuideLines::placeholder());
    QCOMPARE(toolTip(1), QString());
    QCOMPARE(line(0), QStringLiteral("20:00 Новости"));
    const qint64 at16 = (t0 + 30 * 60) * 1000;
    QCOMPARE(m_lines->nextRefreshAt(), at16);

    m_nowMs = at16 + 5;
    m_lines->refresh();
    QCOMPARE(line(0), QStringLiteral("21:00 Погода & <климат>"));
    QVERIFY(!toolTip(0).contains(QStringLiteral("Новости")));
    // The last programme's end is the last boundary; after it nothing waits.
    QCOMPARE(m_lines->nextRefreshAt(), (t0 + 90 * 60) * 1000);
    m_nowMs = (t0 + 90 * 60) * 1000;
    m_lines->refresh();
    QCOMPARE(line(0), GuideLines::placeholder());
    QVERIFY(!m_lines->timer().isActive());
}

void TestGuideLines::languageChoosesTheTitle()
{
    m_lines->setGuide(std::make_shared<Guide>(readGuide(guideXml(), t0)));
    m_lines->setLanguage(QStringLiteral("en"));
    QCOMPARE(line(0), QStringLiteral("20:00 News"));
    // No English title: the first one.
    QCOMPARE(line(1), QStringLiteral("19:00 Кино"));
    m_lines->setLanguage(QStringLiteral("ru"));
    QCOMPARE(line(0), QStringLiteral("20:00 Новости"));
}

void TestGuideLines::itemsAddedAfterTheGuide()
{
    m_lines->setGuide(std::make_shared<Guide>(readGuide(guideXml(), t0)));
    m_pl->Clear();
    m_table.EmptyDataSet();
    m_lines->setGuide(std::make_shared<Guide>(readGuide(guideXml(), t0)));
    QVERIFY(!m_lines->timer().isActive());
    // As a channel list is read: an item at a time, between events.
    addChannel(QStringLiteral("8"), QStringLiteral("Третий"));
    addChannel(QStringLiteral("1001"), QStringLiteral("Первый"));
    QCOMPARE(line(1), GuideLines::placeholder());
    QCoreApplication::processEvents();
    QCOMPARE(line(0), GuideLines::placeholder());
    QCOMPARE(line(1), QStringLiteral("20:00 Новости"));
    QCOMPARE(m_lines->nextRefreshAt(), (t0 + 30 * 60) * 1000);
}

void TestGuideLines::withoutAGuideThePlaceholderStays()
{
    QCoreApplication::processEvents();
    QCOMPARE(line(0), GuideLines::placeholder());
    QVERIFY(!m_lines->timer().isActive());
    // Without a guide the lines are not the guide's: a switch of language
    // leaves whatever else has set them.
    m_pl->ItemByIndex(0)->FchE_set(QStringLiteral("статус1"));
    m_lines->setLanguage(QStringLiteral("en"));
    m_lines->refresh();
    QCOMPARE(line(0), QStringLiteral("статус1"));
    m_lines->setGuide(std::make_shared<Guide>(readGuide(guideXml(), t0)));
    m_lines->setGuide(nullptr);
    QCOMPARE(line(0), GuideLines::placeholder());
    QCOMPARE(toolTip(0), QString());
    QVERIFY(!m_lines->timer().isActive());
}

QTEST_MAIN(TestGuideLines)
#include "tst_guidelines.moc"
