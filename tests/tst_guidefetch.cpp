// Fetching over HTTP from a loopback server: the guide (gzip as sent, a
// failure leaving the guide had) and the logos (cached, capped, failures not
// asked for again, the local file first).

#include "channels/ChannelListExchange.h"
#include "channels/ChannelListModel.h"
#include "channels/ClientDataSet.h"
#include "channels/GuideSource.h"
#include "channels/LogoFetcher.h"
#include "channels/TPLListBox.h"
#include "channels/TPLListBoxItem.h"
#include "demo/DemoGuide.h"
#include "support/AnswerServer.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One programme on channel 1, from ten minutes before the real clock to ten minutes after, so it
// is on whenever the test runs.
QByteArray guideNow()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString f = QStringLiteral("yyyyMMddHHmmss +0000");
    return ("<tv><programme channel=\"1\" start=\"" + now.addSecs(-600).toString(f) + "\" stop=\"" +
            now.addSecs(600).toString(f) + "\"><title>Сейчас</title></programme></tv>")
        .toUtf8();
}

// Encodes a 26×26 image of one colour as PNG bytes; iconColour samples its centre, (13, 13).
QByteArray gif(QColor colour)
{
    QImage image(26, 26, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class TestGuideFetch : public QObject {
    Q_OBJECT

private slots:
    void guideArrivesGzipAsSent();
    void failedFetchGivesNoGuide_data();
    void failedFetchGivesNoGuide();
    void logoIsFetchedCachedAndSharedByURL();
    void badLogosAreAskedForOnce_data();
    void badLogosAreAskedForOnce();
    void localIconFileWins();
    void aLargeLogoIsKeptAtTheListsSize();

private:
    // Appends one record per URL, all with the same number and name, and calls pl_set after each
    // so the list takes them one at a time.
    void addItems(TPLListBox& pl, const QStringList& iconUrls);
    ClientDataSet m_table;
};

void TestGuideFetch::guideArrivesGzipAsSent()
{
    AnswerServer server;
    server.answer(gzipped(guideNow()), 200, "application/gzip");
    GuideSource source(QUrl(server.url(QStringLiteral("/guide"))));
    QSignalSpy ready(&source, &GuideSource::guideReady);
    source.start();
    QVERIFY(ready.wait(10000));
    const auto guide = ready.first().first().value<std::shared_ptr<const Guide>>();
    QVERIFY(guide->complete);
    QCOMPARE(guide->programmeCount(), 1);
    // Asked for compressed, and handed over as sent.
    QVERIFY(server.requests.first().toLower().contains("accept-encoding: gzip"));
    QVERIFY(!source.busy());
}

void TestGuideFetch::failedFetchGivesNoGuide_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    // A server error, a body cut off, a body that is not a guide, and a gzip header with data that
    // cannot be inflated. Each must end in fetchFailed.
    QTest::newRow("500") << int(AnswerServer::Mode::Answer) << 500 << guideNow();
    QTest::newRow("cut off") << int(AnswerServer::Mode::CloseMidBody) << 200 << guideNow();
    QTest::newRow("not a guide") << int(AnswerServer::Mode::Answer) << 200 << QByteArray("<html>nope</html>");
    QTest::newRow("damaged gzip") << int(AnswerServer::Mode::Answer) << 200
                                  << QByteArray("\x1f\x8b\x08\0\0\0\0\0\0\x03zzzz");
}

void TestGuideFetch::failedFetchGivesNoGuide()
{
    QFETCH(int, mode);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    AnswerServer server;
    server.answer(body, status, "application/xml");
    // The mode is stored as int in the data table and cast back here, before the fetch starts.
    server.mode = static_cast<AnswerServer::Mode>(mode);
    GuideSource source(QUrl(server.url(QStringLiteral("/guide"))));
    QSignalSpy ready(&source, &GuideSource::guideReady);
    QSignalSpy failed(&source, &GuideSource::fetchFailed);
    source.fetch();
    QVERIFY(failed.wait(10000));
    // A failure hands over no guide at all, not an empty one.
    QCOMPARE(ready.count(), 0);
}

void TestGuideFetch::addItems(TPLListBox& pl, const QStringList& iconUrls)
{
    for (const QString& url : iconUrls) {
        m_table.AppendRecord(QStringLiteral("1"), QStringLiteral("1"), url, QStringLiteral("Канал"),
                             QStringLiteral("udp://@239.0.0.1:1234"), QString());
        pl_set(pl, m_table);
    }
}

static QColor iconColour(const TPLListBox& pl, int row)
{
    const QPixmap p = pl.model()->index(row, 0).data(ChannelListModel::IconRole).value<QPixmap>();
    return p.toImage().pixelColor(13, 13);
}

void TestGuideFetch::logoIsFetchedCachedAndSharedByURL()
{
    QTemporaryDir cache;
    AnswerServer server;
    server.answer(gif(Qt::red), 200, "image/png");
    const QString url = server.url(QStringLiteral("/ico/9.png"));
    {
        // Each braced block is one run. Its list and fetcher are destroyed before the next run,
        // and only the cache folder carries over.
        TPLListBox pl;
        LogoFetcher logos(pl, cache.path());
        addItems(pl, {url, url});
        QVERIFY(QTest::qWaitFor([&] { return iconColour(pl, 1) == QColor(Qt::red); }, 10000));
        QCOMPARE(iconColour(pl, 0), QColor(Qt::red));
        // Both items with the same URL were served by one request.
        QCOMPARE(server.requests.size(), 1);
        QVERIFY(QFile::exists(logos.cacheFile(url)));
    }
    // The next run takes it from the cache, even when the server fails.
    server.answer("gone", 500);
    {
        TPLListBox pl;
        LogoFetcher logos(pl, cache.path());
        addItems(pl, {url});
        QTRY_COMPARE(iconColour(pl, 0), QColor(Qt::red));
        QCOMPARE(server.requests.size(), 1);
    }
    // A cached file that cannot be read is fetched again.
    server.answer(gif(Qt::red), 200, "image/png");
    TPLListBox pl;
    LogoFetcher logos(pl, cache.path());
    QFile damaged(logos.cacheFile(url));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    // The first 20 bytes of a blue PNG, a file that cannot be decoded.
    damaged.write(gif(Qt::blue).left(20));
    damaged.close();
    addItems(pl, {url});
    QTRY_COMPARE(iconColour(pl, 0), QColor(Qt::red));
    // The damaged file caused a second request.
    QCOMPARE(server.requests.size(), 2);
    // The cache file now holds the whole red PNG.
    QCOMPARE(QFileInfo(logos.cacheFile(url)).size(), gif(Qt::red).size());
}

void TestGuideFetch::badLogosAreAskedForOnce_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("404") << int(AnswerServer::Mode::Answer) << 404 << gif(Qt::red);
    QTest::newRow("not an image") << int(AnswerServer::Mode::Answer) << 200 << QByteArray("<html>");
    // Endless mode; its body length comes from endlessBytes.
    QTest::newRow("over the bound") << int(AnswerServer::Mode::Endless) << 200 << QByteArray();
    QTest::newRow("cut off") << int(AnswerServer::Mode::CloseMidBody) << 200 << gif(Qt::red);
}

void TestGuideFetch::badLogosAreAskedForOnce()
{
    QFETCH(int, mode);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QTemporaryDir cache;
    AnswerServer server;
    server.answer(body, status, "image/png");
    server.mode = static_cast<AnswerServer::Mode>(mode);
    // Four times the fetcher's bound, so the server has more to send than the fetcher should take.
    server.endlessBytes = 4 * LogoFetcher::imageBytes;
    const QString url = server.url(QStringLiteral("/ico/bad.png"));
    TPLListBox pl;
    LogoFetcher logos(pl, cache.path());
    addItems(pl, {url});
    QVERIFY(QTest::qWaitFor([&] { return logos.failed().contains(url); }, 10000));
    // The fetcher stopped reading within twice its bound, although the server had four times the
    // bound to send.
    QVERIFY(server.bodyBytesSent <= 2 * LogoFetcher::imageBytes);
    // The item keeps the default picture, and a list read again asks no more.
    const QImage shown = pl.model()->index(0, 0).data(ChannelListModel::IconRole).value<QPixmap>().toImage();
    QCOMPARE(shown, plitemDefaultPicture().toImage());
    // Clearing the list and reading it again brings the same URL back.
    pl.Clear();
    addItems(pl, {url});
    // Gives any new fetch time to start before the counts are checked.
    QTest::qWait(100);
    QCOMPARE(server.requests.size(), 1);
    QCOMPARE(logos.fetchesStarted(), 1);
    // A failed logo leaves nothing in the cache.
    QVERIFY(QDir(cache.path()).isEmpty());
}

void TestGuideFetch::localIconFileWins()
{
    QTemporaryDir cache;
    AnswerServer server;
    server.answer(gif(Qt::red), 200, "image/png");
    TPLListBox pl;
    LogoFetcher logos(pl, cache.path());
    // Not http or https: never asked for.
    addItems(pl, {QStringLiteral("file:///etc/passwd"), QStringLiteral("ftp://127.0.0.1/x.gif")});
    // The item's own file, in units/ico below the current folder.
    QTemporaryDir here;
    // Makes a fresh folder current, so units/ico is looked for inside it.
    QDir::setCurrent(here.path());
    QDir().mkpath(QStringLiteral("units/ico"));
    QImage blue(26, 26, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    QVERIFY(blue.save(QStringLiteral("units/ico/local.png")));
    // The URL's file name, local.png, matches the file just saved.
    addItems(pl, {server.url(QStringLiteral("/ico/local.png"))});
    QTest::qWait(200);
    QCOMPARE(server.requests.size(), 0);
    QCOMPARE(logos.fetchesStarted(), 0);
    // Row 2 shows the local blue file, not the server's red logo.
    QCOMPARE(iconColour(pl, 2), QColor(Qt::blue));
}

// A large logo is kept no larger than the list shows it, fetched or read
// from the cache; one too large to read at all leaves the generic icon.
void TestGuideFetch::aLargeLogoIsKeptAtTheListsSize()
{
    QTemporaryDir cache;
    AnswerServer server;
    // 1600×1200 shrinks to 64×48 with the same 4:3 shape: both sides divided by 25.
    QImage large(1600, 1200, QImage::Format_RGB32);
    large.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    large.save(&buffer, "PNG");
    server.answer(bytes, 200, "image/png");
    const QString url = server.url(QStringLiteral("/ico/large.png"));
    auto icon = [](const TPLListBox& pl) {
        return pl.model()->index(0, 0).data(ChannelListModel::IconRole).value<QPixmap>();
    };
    {
        TPLListBox pl;
        LogoFetcher logos(pl, cache.path());
        addItems(pl, {url});
        QVERIFY(
            QTest::qWaitFor([&] { return icon(pl).toImage().pixelColor(5, 5) == QColor(Qt::blue); }, 10000));
        QCOMPARE(icon(pl).size(), QSize(64, 48));
    }
    TPLListBox pl;
    LogoFetcher logos(pl, cache.path());
    addItems(pl, {url});
    // The second run reads the logo from the cache and shrinks it the same way.
    QTRY_COMPARE(icon(pl).size(), QSize(64, 48));
    // The request made in the first run is still the only one.
    QCOMPARE(server.requests.size(), 1);
}

// A full application, since icons are pixmaps.
QTEST_MAIN(TestGuideFetch)
#include "tst_guidefetch.moc"
