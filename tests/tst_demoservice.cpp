// The demo operator service: what it answers, and that a request it does not
// understand gets an error status instead of a crash.

#include "channels/Guide.h"
#include "demo/DemoGuide.h"
#include "demo/DemoService.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

class TestDemoService : public QObject {
    Q_OBJECT
private slots:
    // An empty answer in a row means only the status is compared. This applies to the 400 rows,
    // whose body is not checked.
    void answers_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("channel list") << QByteArray(R"({"auth":{"ident":"Quorvane"},"req":{"channel":""}})")
                                      << 200 << QByteArray(R"({"result":[[{"name":"One","no":1}]]})");
        // The PIN is compared with "1234", the value given to the service. "12345" is refused, so
        // a PIN that merely starts with the right digits does not pass.
        QTest::newRow("right PIN") << QByteArray(R"({"auth":{"ident":"+g_wqwa_scl+","pincode":"1234"}})")
                                   << 200 << QByteArray(R"({"error":false})");
        QTest::newRow("wrong PIN") << QByteArray(R"({"auth":{"ident":"+g_wqwa_scl+","pincode":"9"}})") << 200
                                   << QByteArray(R"({"error":true})");
        QTest::newRow("PIN with a longer tail")
            << QByteArray(R"({"auth":{"ident":"+g_wqwa_scl+","pincode":"12345"}})") << 200
            << QByteArray(R"({"error":true})");
        // Bodies that are not JSON, are empty, are an array, name no known request, or carry a
        // non-object "auth" all get 400.
        QTest::newRow("not JSON") << QByteArray("\x01\xff garbage") << 400 << QByteArray();
        QTest::newRow("empty") << QByteArray() << 400 << QByteArray();
        QTest::newRow("array") << QByteArray("[1]") << 400 << QByteArray();
        QTest::newRow("unknown request") << QByteArray(R"({"auth":{"ident":"x"}})") << 400 << QByteArray();
        QTest::newRow("auth not an object") << QByteArray(R"({"auth":5,"req":{}})") << 400 << QByteArray();
    }
    void answers()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        // A service with one channel and PIN "1234". Its channel list answer puts that array
        // inside "result", wrapped in one more array.
        const DemoService service(QJsonDocument::fromJson(R"([{"name":"One","no":1}])").array(), "1234");
        const DemoAnswer a = service.answer(body);
        QCOMPARE(a.status, status);
        if (!answer.isEmpty())
            QCOMPARE(a.body, answer);
    }

    // The demo's guide, gzip-compressed, read as the program reads it: each
    // channel's programme on now is the one the demo says.
    void guideReadsBackThroughTheProgramsReader()
    {
        const QJsonArray channels =
            QJsonDocument::fromJson("[{\"id\":1001,\"name\":\"Один\"},{\"id\":1002,\"name\":\"Два\"}]")
                .array();
        // A fixed moment, so the programme that is on now is the same on every run.
        const qint64 now = 1797175800;
        const Guide guide = readGuide(gzipped(demoGuide(channels, now)), now);
        QVERIFY2(guide.complete, qPrintable(guide.problem));
        for (int i = 0; i < 2; ++i) {
            // The channel is looked up by id alone, with an empty name.
            const GuideChannel* c = guide.find(QString::number(1001 + i), {});
            QVERIFY(c);
            const Programme* on = nowNext(*c, now).now;
            QVERIFY(on);
            const DemoProgramme expected = demoProgrammeAt(i, now);
            QCOMPARE(on->start, expected.start);
            // Each title holds texts per language, and the one for each language must match the
            // demo's own.
            QCOMPARE(on->title.pick(QStringLiteral("ru")), expected.title);
            QCOMPARE(on->title.pick(QStringLiteral("en")), expected.titleEn);
        }
        // Looking up the lowercase name "два" finds the same channel as the id "1002", even though
        // the channel is named "Два". The name lookup therefore ignores letter case.
        QCOMPARE(guide.find({}, QStringLiteral("два")), guide.find(QStringLiteral("1002"), {}));
    }
};

QTEST_GUILESS_MAIN(TestDemoService)
#include "tst_demoservice.moc"
