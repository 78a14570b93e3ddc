// The demo operator service: what it answers, and that a request it does not
// understand gets an error status instead of a crash.

#include "demo/DemoService.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

class TestDemoService : public QObject {
    Q_OBJECT
private slots:
    void answers_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("channel list") << QByteArray(R"({"auth":{"ident":"Quorvane"},"req":{"channel":""}})")
                                      << 200 << QByteArray(R"({"result":[[{"name":"One","no":1}]]})");
        QTest::newRow("right PIN") << QByteArray(R"({"auth":{"ident":"+g_wqwa_scl+","pincode":"1234"}})")
                                   << 200 << QByteArray(R"({"error":false})");
        QTest::newRow("wrong PIN") << QByteArray(R"({"auth":{"ident":"+g_wqwa_scl+","pincode":"9"}})") << 200
                                   << QByteArray(R"({"error":true})");
        QTest::newRow("PIN with a longer tail")
            << QByteArray(R"({"auth":{"ident":"+g_wqwa_scl+","pincode":"12345"}})") << 200
            << QByteArray(R"({"error":true})");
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
        const DemoService service(QJsonDocument::fromJson(R"([{"name":"One","no":1}])").array(), "1234");
        const DemoAnswer a = service.answer(body);
        QCOMPARE(a.status, status);
        if (!answer.isEmpty())
            QCOMPARE(a.body, answer);
    }
};

QTEST_GUILESS_MAIN(TestDemoService)
#include "tst_demoservice.moc"
