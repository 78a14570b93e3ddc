// The real program with the demo service's gzip guide over HTTP: each list
// item's programme line shows what is on now instead of the placeholder, and
// an icon missing from units/ico is fetched from its URL while the local
// icons still win.

#include "E2EHarness.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <algorithm>
#include <map>

namespace {

constexpr int tolerance = 40;

// The programme line of a row: below the 23 px name and above the 15 px
// address, right of the number and icon columns.
QRect programmeLineArea(const QRect& item)
{
    return {item.left() + 58, item.top() + 32, item.width() - 62, 13};
}

// How wide the text drawn in area is, from its first to its last column with ink.
int inkWidth(const QImage& shot, const QRect& area)
{
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[shot.pixel(x, y)];
    const QColor background(std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                                return a.second < b.second;
                            })->first);
    int first = -1, last = -1;
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (E2EHarness::colourDistance(QColor(shot.pixel(x, y)), background) > 60) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return first < 0 ? 0 : last - first + 1;
}

QList<int> programmeLineWidths(const E2EHarness& harness, const QImage& shot)
{
    QList<int> widths;
    for (int row = 0; row < harness.channels().size(); ++row)
        widths << inkWidth(shot, programmeLineArea(harness.listItemRect(row)));
    return widths;
}

bool iconShown(const E2EHarness& harness, const QImage& shot, int row)
{
    const QRect item = harness.listItemRect(row);
    const QRect area(item.left() + 3 + 25 + 15 - 16, item.top() + 32 - 16, 32, 32);
    return E2EHarness::colourCount(shot, area, harness.channels().at(row).colour, tolerance) >= 400;
}

// Starts the display, the service and the program with the guide at
// guidePath on the service; the second channel's icon is served, not local.
bool startWithGuide(E2EHarness& harness, const QString& guidePath)
{
    const QString served = harness.workDir() + QStringLiteral("/served");
    QDir().mkpath(served);
    if (!QFile::rename(harness.workDir() + QStringLiteral("/units/ico/2.gif"),
                       served + QStringLiteral("/2.gif")))
        return false;
    harness.setServiceArguments({QStringLiteral("--icons"), served});
    if (!harness.startDisplay() || !harness.startService())
        return false;
    QString url = harness.serviceUrl();
    url.replace(QStringLiteral("/index.php"), guidePath);
    qputenv("QUORVANE_EPG_URL", url.toUtf8());
    // Fetched logos go to the working folder, not the user's cache (and so
    // each run fetches afresh).
    qputenv("XDG_CACHE_HOME", QFile::encodeName(harness.workDir() + QStringLiteral("/cache")));
    // The pointer keeps the list open from below its rows, off their text.
    return harness.startProgram() && harness.waitForMainWindow() && harness.keepListOpen() &&
           harness.moveMouse({harness.clientRect().right() - 30, harness.listItemRect(3).bottom() + 30});
}

} // namespace

class TestE2EGuide : public QObject {
    Q_OBJECT

private slots:
    void theListShowsTheProgrammeOnNowAndAFetchedIcon();
};

void TestE2EGuide::theListShowsTheProgrammeOnNowAndAFetchedIcon()
{
    // Without a guide (its URL answers 404) every row shows the placeholder,
    // the same text, so its lines are equally wide.
    QList<int> placeholderWidths;
    {
        E2EHarness harness(E2EHarness::fourChannels());
        QVERIFY2(startWithGuide(harness, QStringLiteral("/no-guide.xml")), qPrintable(harness.error()));
        QVERIFY(E2EHarness::waitUntil(
            [&] {
                const QImage shot = harness.screenshot();
                return iconShown(harness, shot, 0) && iconShown(harness, shot, 1);
            },
            20000));
        placeholderWidths = programmeLineWidths(harness, harness.screenshot());
        QVERIFY2(placeholderWidths.first() > 40, qPrintable(QString::number(placeholderWidths.first())));
        QCOMPARE(placeholderWidths.count(placeholderWidths.first()), placeholderWidths.size());
        QVERIFY(harness.serviceLog().contains(QStringLiteral("/no-guide.xml")));
    }

    // With the demo's gzip guide, the rows show different programmes (the
    // demo gives neighbouring channels different titles), so their lines
    // differ from the placeholder's and from each other.
    E2EHarness harness(E2EHarness::fourChannels());
    QVERIFY2(startWithGuide(harness, QStringLiteral("/epg.xml.gz")), qPrintable(harness.error()));
    QList<int> widths;
    const bool shown = E2EHarness::waitUntil(
        [&] {
            widths = programmeLineWidths(harness, harness.screenshot());
            return std::none_of(widths.begin(), widths.end(),
                                [&](int w) { return w == placeholderWidths.first(); }) &&
                   QSet<int>(widths.begin(), widths.end()).size() > 1;
        },
        20000, 100);
    harness.keepEvidence(QStringLiteral("guide"));
    QVERIFY2(shown,
             qPrintable(QStringLiteral("line widths %1, placeholder %2\n%3")
                            .arg(QString::number(widths[0]) + QLatin1Char(' ') + QString::number(widths[1]) +
                                     QLatin1Char(' ') + QString::number(widths[2]) + QLatin1Char(' ') +
                                     QString::number(widths[3]),
                                 QString::number(placeholderWidths.first()), harness.serviceLog())));

    // The second channel's icon came from its URL; the local ones were not asked for.
    QVERIFY(E2EHarness::waitUntil([&] { return iconShown(harness, harness.screenshot(), 1); }, 10000));
    const QString log = harness.serviceLog();
    QVERIFY2(log.contains(QStringLiteral("GET /ico/2.gif")), qPrintable(log));
    QVERIFY2(!log.contains(QStringLiteral("/ico/1.gif")), qPrintable(log));
    QVERIFY2(log.contains(QStringLiteral("GET /epg.xml.gz")), qPrintable(log));
    QVERIFY(harness.programRunning());
}

QTEST_GUILESS_MAIN(TestE2EGuide)
#include "tst_e2e_guide.moc"
